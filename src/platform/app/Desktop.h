#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>

#include "platform/app/FrameDriver.h"

namespace platform {

class Engine;
class Input;
class SdlInputTranslator;
class Window;

struct DesktopOptions {
  /// Frames per second when the swap does not wait for the display (60 unless set).
  int targetFps = 60;
  /// Pause and mute while the window manager says the window lost focus.
  bool pauseOnFocusLoss = true;
  /// The player's keys, mouse, touches and pads drive the game, and the window's size is the
  /// screen's. Off for a replay, which brings its own input and screen size, and for timing.
  bool devices = true;
  /// Stop after this many frames / seconds of game time (-1: run until closed).
  long long frames = -1;
  double seconds = -1;
  /// Written with the last frame before the loop ends (empty: none).
  std::filesystem::path screenshot;
  /// Wait for the GPU to finish each frame before the swap, so a frame's time includes its
  /// drawing (frame-time benchmarks).
  bool finishEachFrame = false;
};

/// The game window's part of the frame loop. Before a frame it takes SDL's events: a close
/// request stops the run, a lost focus pauses it (Wait), the player's input goes to Input.
/// After a frame it writes the last frame's screenshot and swaps. When the run ends it flushes
/// the settings store, as it does when the app goes to the background.
class WindowHost : public FrameClient {
 public:
  WindowHost(Engine& engine, Window& window, const DesktopOptions& options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  FrameVerdict beforeFrame(FramePlan& plan) override;
  void afterFrame(const FrameDone& frame) override;
  void endRun() override;

  /// The window was asked to close.
  bool closed() const { return closed_; }
  /// A screenshot was asked for and not written (logged): it failed, or the run ended before
  /// its last frame.
  bool screenshotFailed() const { return !options_.screenshot.empty() && !screenshotWritten_; }

 private:
  void takeEvents();
  void setScreenSize();

  Engine& engine_;
  Window& window_;
  DesktopOptions options_;
  Input* input_ = nullptr;
  std::unique_ptr<SdlInputTranslator> translator_;
  bool closed_ = false;
  bool paused_ = false;
  bool lastFrameSeen_ = false;
  bool screenshotWritten_ = false;
};

/// How a windowed run is paced: at most `targetFps` frames a second when the swap does not wait
/// for the display, and a recorded frame (a replay's step) as long as it lasted.
Pacing windowPacing(const Window& window, int targetFps);

/// Runs the engine at real time in `window` (whose renderer installPlatform added) until the
/// window closes, a limit is reached or a client stops the run. `clients` are asked after the
/// window, in the order given. Returns 0, or 1 when the screenshot asked for was not written.
int runDesktop(Engine& engine, Window& window, const DesktopOptions& options,
               std::initializer_list<FrameClient*> clients = {});

/// A PNG of what the renderer drew this frame (call before the swap). False with a log line when
/// there is nothing to read.
bool writeScreenshot(Engine& engine, Window& window, const std::filesystem::path& file);

}  // namespace platform
