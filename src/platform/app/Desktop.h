#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/render/Window.h"

namespace platform {

class Engine;
class Window;

struct DesktopOptions {
  /// Frames per second when the swap is not synchronised (60 unless set).
  int targetFps = 60;
  /// Pause and mute while the window manager says the window lost focus.
  bool pauseOnFocusLoss = true;
  /// Stop after this many frames / seconds of game time (-1: run until closed).
  long long frames = -1;
  double seconds = -1;
  /// Written with the last frame before the loop ends (empty: none).
  std::filesystem::path screenshot;
  /// Checked before each frame (the automation console drives through it); false ends the loop.
  std::function<bool()> beforeFrame;
};

/// Runs the engine at real time in `window` (whose renderer installPlatform added) until the
/// window closes, a limit is reached or beforeFrame says stop. Flushes the settings store at the
/// end and when the app goes to the background.
int runDesktop(Engine& engine, Window& window, const DesktopOptions& options);

/// A PNG of what the renderer drew this frame (call before the swap). False with a log line when
/// there is nothing to read.
bool writeScreenshot(Engine& engine, Window& window, const std::filesystem::path& file);

}  // namespace platform
