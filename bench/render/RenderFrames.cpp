// Renders the benchmark room for a number of frames and prints median and 95th-percentile frame
// time, the way the game's --bench-frames does; for profiling one configuration at a time:
//   taskset -c 0,1 build/bench/render_frames --frames 300 --shadows 1 --fog 1 [--screenshot F]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/DemoRoom.h"
#include "platform/render/FrameBench.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

int main(int argc, char** argv) {
  int frames = 300, boxes = 300, width = 1280, height = 720;
  bool shadows = true, fog = true;
  const char* screenshot = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--frames") frames = std::atoi(value);
    else if (flag == "--boxes") boxes = std::atoi(value);
    else if (flag == "--width") width = std::atoi(value);
    else if (flag == "--height") height = std::atoi(value);
    else if (flag == "--shadows") shadows = std::atoi(value) != 0;
    else if (flag == "--fog") fog = std::atoi(value) != 0;
    else if (flag == "--screenshot") screenshot = value;
    else {
      std::fprintf(stderr, "unknown flag %s\n", argv[i]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  try {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    Window window(options);
    Renderer renderer;
    DemoRoom room(boxes);
    room.setShadows(shadows);
    room.setFog(fog);
    const glm::ivec2 size = window.drawableSize();
    const RenderFrame frame = room.frame(size);
    const FrameTimeStats stats = FrameBench::run(frames, [&] {
      renderer.render(frame, size);
      renderer.finish();
    });
    std::printf("%s: %s\n", window.glRenderer().c_str(), FrameBench::describe(stats).c_str());
    if (screenshot) {
      renderer.render(frame, size);
      std::string error;
      if (!renderer.capture(size).writePng(screenshot, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_frames: %s\n", e.what());
    return 1;
  }
  return 0;
}
