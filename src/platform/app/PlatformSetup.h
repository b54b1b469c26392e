#pragma once

namespace platform {

class Engine;

/// Registers every engine component type and scene-file section, and adds the systems a run
/// needs (the input system first). Desktop-only systems (window, renderer, audio device) are
/// added by the desktop loop.
void installPlatform(Engine& engine);

}  // namespace platform
