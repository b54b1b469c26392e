// Frame time of the demo room with 300 lit crates at 1280x720 through the engine's render path.
// Run on a small machine's budget with:  taskset -c 0,1 build/bench/render_bench
// Counters: median_ms and p95_ms of the frames, cpu_ms the CPU time of all the process's threads
// per frame (the rasteriser's included), a figure other load on the machine disturbs less;
// submit_ms the median time the game's thread took before it waited for GL.
#include <chrono>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRoom.h"
#include "platform/render/FrameBench.h"

using namespace platform;
using bench_support::BenchRoom;

namespace {

constexpr glm::ivec2 kSize{1280, 720};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Args: shadows, fog, one crate moving every frame (so the shadow map is redrawn each frame).
void DemoRoom300(benchmark::State& state) {
  BenchRoom room(bench_support::benchWindow(kSize), 300, state.range(0) != 0, state.range(1) != 0);
  const bool moving = state.range(2) != 0;
  ObjectRef crate = room.engine.find("Crates/Crate 150");
  const Vec3 start = crate->transform().position();
  for (int i = 0; i < 5; ++i) room.frame();  // shaders compiled, buffers sized

  std::vector<double> times, submit;
  int n = 0;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    if (moving) crate->transform().setPosition(start + Vec3(0, 0.02f * float(n++ % 20), 0));
    const auto t0 = std::chrono::steady_clock::now();
    room.frame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    submit.push_back(room.lastSubmitMs);
  }
  const FrameTimeStats s = FrameBench::summarize(times);
  state.counters["median_ms"] = s.medianMs;
  state.counters["p95_ms"] = s.p95Ms;
  state.counters["submit_ms"] = FrameBench::summarize(submit).medianMs;
  state.counters["cpu_ms"] = (processCpuMs() - cpuStart) / double(times.size());
  state.counters["draws"] = room.render->renderer().lastStats().drawCalls;
  state.counters["drawn"] = room.render->renderer().lastStats().instances;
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
