// Renders the benchmark room for a number of frames and prints median and 95th-percentile frame
// time, as the game's --bench-frames does, then how long the game's thread took before it waited
// for GL; one configuration at a time, for profiling:
//   taskset -c 0,1 build/bench/render_frames --frames 300 --shadows 1 --fog 1 --moving 1
//     [--crates 300] [--shadow-map 1024] [--width 1280 --height 720] [--screenshot F]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRoom.h"
#include "platform/render/FrameBench.h"

using namespace platform;

namespace {
constexpr int kWarmupFrames = 10;
}  // namespace

int main(int argc, char** argv) {
  int frames = 300, crates = 300, width = 1280, height = 720, shadowMap = 1024;
  bool moving = false;
  bool shadows = true, fog = true;
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "render_frames: %s needs a value\n", argv[i]);
      return 2;
    }
    const char* value = argv[i + 1];
    if (flag == "--frames") frames = std::atoi(value);
    else if (flag == "--crates") crates = std::atoi(value);
    else if (flag == "--width") width = std::atoi(value);
    else if (flag == "--height") height = std::atoi(value);
    else if (flag == "--shadows") shadows = std::atoi(value) != 0;
    else if (flag == "--fog") fog = std::atoi(value) != 0;
    else if (flag == "--screenshot") screenshot = value;
    else if (flag == "--shadow-map") shadowMap = std::atoi(value);
    else if (flag == "--moving") moving = std::atoi(value) != 0;
    else {
      std::fprintf(stderr, "render_frames: unknown flag %s\n", argv[i]);
      return 2;
    }
  }
  try {
    Window& window = bench_support::benchWindow({width, height});
    bench_support::BenchRoom room(window, crates, shadows, fog);
    room.render->renderer().setShadowMapSize(shadowMap);
    // A moving crate makes the shadow map be redrawn every frame, as a walking player does.
    ObjectRef crate = room.engine.find("Crates/Crate 150");
    const Vec3 start = crate ? crate->transform().position() : Vec3(0);
    int n = 0;
    std::vector<double> submitMs;
    const FrameTimeStats stats = FrameBench::run(frames, [&] {
      if (moving && crate) crate->transform().setPosition(start + Vec3(0, 0.02f * float(n++ % 20), 0));
      room.frame();
      submitMs.push_back(room.lastSubmitMs);
    }, kWarmupFrames);
    std::printf("%s: %s\n", window.glRenderer().c_str(), FrameBench::describe(stats).c_str());
    submitMs.erase(submitMs.begin(), submitMs.begin() + std::min<size_t>(kWarmupFrames, submitMs.size()));
    const FrameTimeStats submit = FrameBench::summarize(submitMs);
    std::printf("before glFinish: median %.3f ms (min %.3f, max %.3f)\n", submit.medianMs, submit.minMs, submit.maxMs);
    if (screenshot) {
      room.render->requestScreenshot(screenshot);
      room.frame();
      if (!room.render->lastScreenshotError().empty()) return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
