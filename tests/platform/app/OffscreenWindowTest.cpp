// The game window through SDL's offscreen driver, which has no display to wait for: its swaps
// return at once. The loop paces itself there, and the GL driver's queue stays bounded, so a long
// windowed run keeps its memory.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/Desktop.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "support/GlRequired.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

/// Peak resident memory of this process so far (kB), from /proc; -1 when it cannot be read.
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

/// Page faults of this process so far that found no page (minor: fresh memory being touched).
long minorFaults() {
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : -1;
}

/// Takes a reading after two given frames.
struct ReadingProbe : FrameClient {
  long (*read)();
  long firstFrame, lastFrame;
  long first = -1, last = -1;
  ReadingProbe(long (*reading)(), long firstAt, long lastAt) : read(reading), firstFrame(firstAt), lastFrame(lastAt) {}
  void afterFrame(const FrameDone& frame) override {
    if (frame.frames == firstFrame) first = read();
    if (frame.frames == lastFrame) last = read();
  }
};

// The address sanitizer brings its own allocator, with a quarantine and no heap tuning.
#if defined(__SANITIZE_ADDRESS__)
#define DOORS_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOORS_OWN_ALLOCATOR 1
#endif
#endif

class OffscreenGameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setLogEcho(false);
    try {
      // Opened as the game opens it: a synchronised swap asked for.
      WindowOptions options;
      options.width = 640;
      options.height = 360;
      options.hidden = true;
      window_ = std::make_unique<Window>(options);
    } catch (const std::exception& e) {
      DOORS_WITHOUT_GL("no GL context can be created here: " << e.what());
    }
  }
  void TearDown() override {
    engine_.reset();
    window_.reset();
    setLogEcho(true);
  }

  /// Runs the game's first scene far faster than the GL driver draws (only the bound on what it
  /// queues keeps memory flat then) and takes the probe's readings.
  void runWith(ReadingProbe& probe) {
    Engine& engine = game();
    DesktopOptions options;
    options.targetFps = 1000;
    options.frames = int(probe.lastFrame);
    runDesktop(engine, *window_, options, {&probe});
  }

  /// The game in its first scene (the menu), drawing into the window.
  Engine& game() {
    EngineConfig config;
    config.dataDir = data_.path();
    engine_ = std::make_unique<Engine>(config);
    installPlatform(*engine_, {.window = window_.get()});
    registerGameTypes(engine_->types());
    engine_->loadSceneList();
    engine_->loadSceneNow(engine_->sceneNames().front());
    return *engine_;
  }

  testing_support::TempFolder data_{"window"};
  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace

TEST_F(OffscreenGameWindow, WithNoDisplayToWaitForTheLoopPacesItself) {
  EXPECT_FALSE(window_->vsyncActive()) << "the offscreen swap waits for nothing";
  EXPECT_DOUBLE_EQ(windowPacing(*window_, 120).minFrameSeconds, 1.0 / 120);

  Engine& engine = game();
  DesktopOptions options;
  options.targetFps = 120;
  options.frames = 30;
  const double start = steadySeconds();
  runDesktop(engine, *window_, options);
  EXPECT_EQ(engine.time().frameCount(), 30);
  // The first 29 frames wait out their 1/120 s; the last one ends the run.
  EXPECT_GE(steadySeconds() - start, 29.0 / 120);
}

TEST_F(OffscreenGameWindow, TheLastFrameIsTheScreenshotAndAFailedWriteFailsTheRun) {
  Engine& engine = game();
  DesktopOptions options;
  options.frames = 2;
  options.screenshot = data_.path() / "shot.png";
  EXPECT_EQ(runDesktop(engine, *window_, options), 0);
  EXPECT_GT(std::filesystem::file_size(options.screenshot), 1000u);

  options.screenshot = data_.path() / "gone" / "shot.png";
  EXPECT_EQ(runDesktop(engine, *window_, options), 1);
  EXPECT_TRUE(logContains("screenshot: cannot write " + options.screenshot.string()));

  // No frame ran, so there is no last frame to take.
  options.frames = 0;
  options.screenshot = data_.path() / "none.png";
  EXPECT_EQ(runDesktop(engine, *window_, options), 1);
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
  EXPECT_TRUE(logContains("nothing was written to " + options.screenshot.string()));
}

TEST_F(OffscreenGameWindow, MemoryStaysFlatOverSixHundredFrames) {
#if defined(DOORS_OWN_ALLOCATOR)
  GTEST_SKIP() << "the address sanitizer's quarantine grows on its own";
#endif
  ASSERT_GT(peakResidentKb(), 0) << "no /proc/self/status here";
  ReadingProbe probe(peakResidentKb, 60, 600);
  runWith(probe);
  ASSERT_GT(probe.first, 0);
  ASSERT_GT(probe.last, 0);
  EXPECT_LE(probe.last - probe.first, 20 * 1024)
      << "peak memory at frame 60: " << probe.first / 1024 << " MB, at frame 600: " << probe.last / 1024 << " MB";
}

TEST_F(OffscreenGameWindow, ASteadyFrameTouchesNoFreshMemory) {
#if defined(DOORS_OWN_ALLOCATOR)
  GTEST_SKIP() << "the address sanitizer's allocator is not tuned";
#endif
  ASSERT_GE(minorFaults(), 0);
  ReadingProbe probe(minorFaults, 60, 120);
  runWith(probe);
  ASSERT_GE(probe.first, 0);
  // The GL driver's per-frame memory comes back from the heap: a frame handed it to the system,
  // and the next faulted it in again, about 130 pages a frame.
  EXPECT_LE(probe.last - probe.first, 60) << "page faults over 60 frames of the menu";
}
