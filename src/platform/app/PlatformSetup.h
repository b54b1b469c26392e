#pragma once

namespace platform {

class Engine;
class Window;

struct PlatformOptions {
  /// The game window: the scene and the UI are drawn into it and sound goes to the default
  /// device. Null for headless runs and tests: nothing is drawn and the run is silent.
  Window* window = nullptr;
  /// Without a window: mix the sound into memory (OpenAL's loopback device) instead of running
  /// silent, so tests can listen to what played.
  bool loopbackAudio = false;
};

/// Registers every engine component type, built-in asset and scene-file section, and adds the
/// systems every run needs (the input system first). Call before the first scene loads. The
/// window and renderer are added by the desktop loop.
void installPlatform(Engine& engine, const PlatformOptions& options = {});

}  // namespace platform
