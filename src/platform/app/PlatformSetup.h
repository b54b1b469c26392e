#pragma once

namespace platform {

class Engine;

struct PlatformOptions {
  /// Open the default sound device (desktop); otherwise run silent (headless, tests).
  bool audioOutput = false;
  /// Draw the screen UI (needs the window's GL context); off for headless runs.
  bool drawUi = false;
};

/// Registers every engine component type, built-in asset and scene-file section, and adds the
/// systems every run needs (the input system first). Call before the first scene loads. The
/// window and renderer are added by the desktop loop.
void installPlatform(Engine& engine, const PlatformOptions& options = {});

}  // namespace platform
