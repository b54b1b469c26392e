// The CPU half of the 300-crate frame: the demo room's draw list gathered once, then the render
// queue built from it (cull, shadow answers, batches, instance records), with no GL. Its time is
// part of what the game's thread spends before the GL driver gets the frame.
//   taskset -c 4 build/bench/queue_bench
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "BenchRoom.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

using namespace platform;

namespace {

// Arg: whether the camera turns a little every frame, as when the player looks round.
void BM_CratesQueue(benchmark::State& state) {
  Engine engine;
  bench_support::prepareDemoRoomEngine(engine);
  bench_support::loadDemoRoom(engine, 300);
  RenderSettings::of(engine).fog = true;
  RenderFrame frame;
  if (!RenderSystem::buildFrame(engine, {1280, 720}, frame)) {
    state.SkipWithError("the demo room has no camera");
    return;
  }
  const glm::quat start = frame.camera.rotation;
  RenderQueue queue;
  int n = 0;
  for (auto _ : state) {
    if (state.range(0) != 0)
      frame.camera.rotation = start * glm::angleAxis(glm::radians(0.05f * float(n++ % 40)), glm::vec3(0, 1, 0));
    queue.build(frame);
    benchmark::DoNotOptimize(queue.instances().data());
  }
  state.counters["items"] = double(frame.items.size());
  state.counters["batches"] = double(queue.opaque().size());
}
BENCHMARK(BM_CratesQueue)->ArgName("turning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
