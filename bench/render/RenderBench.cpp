// Frame time of the demo room with 300 lit boxes at 1280x720, as the game's renderer draws it.
// Run on a small machine's budget with: taskset -c 0,1 build/bench/render_bench
// SDL_VIDEODRIVER defaults to offscreen here (no display needed); set it to use another.
// DOORS_BENCH_SCREENSHOT=FILE writes the benchmarked picture once.
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DemoRoom.h"
#include "platform/render/FrameBench.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

// CPU time of every thread of the process (the rasteriser's threads included), in ms: a figure
// that other load on the machine disturbs far less than the wall clock.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

constexpr glm::ivec2 kSize{1280, 720};

struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

Gl& gl() {
  static Gl g = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Gl made;
    WindowOptions options;
    options.width = kSize.x;
    options.height = kSize.y;
    options.hidden = true;
    options.vsync = false;
    made.window = std::make_unique<Window>(options);
    made.renderer = std::make_unique<Renderer>();
    return made;
  }();
  return g;
}

// Args: shadows (0/1), fog (0/1), a crate moving every frame so the shadow map is redrawn (0/1).
void DemoRoom300(benchmark::State& state) {
  Gl& g = gl();
  DemoRoom room(300);
  room.setShadows(state.range(0) != 0);
  room.setFog(state.range(1) != 0);
  const bool moving = state.range(2) != 0;
  RenderFrame frame = room.frame(kSize);
  const size_t moved = frame.items.size() - 1;
  const glm::mat4 start = frame.items[moved].world;
  std::vector<double> times;
  int n = 0;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    if (moving)
      frame.items[moved].world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.01f * float(n++ % 50), 0)) * start;
    const auto t0 = std::chrono::steady_clock::now();
    g.renderer->render(frame, kSize);
    g.renderer->finish();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double cpuPerFrame = (processCpuMs() - cpuStart) / double(times.size());
  const FrameTimeStats s = FrameBench::summarize(times);
  state.counters["cpu_ms"] = cpuPerFrame;
  state.counters["median_ms"] = s.medianMs;
  state.counters["p95_ms"] = s.p95Ms;
  state.counters["draws"] = g.renderer->lastStats().drawCalls;
  state.counters["drawn"] = g.renderer->lastStats().instances;
  if (const char* file = std::getenv("DOORS_BENCH_SCREENSHOT"); file && state.range(0) && state.range(1))
    g.renderer->capture(kSize).writePng(file);
}

}  // namespace

BENCHMARK(DemoRoom300)
    ->ArgNames({"shadows", "fog", "moving"})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK_MAIN();
