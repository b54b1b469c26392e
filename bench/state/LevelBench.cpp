// The level setup of each level, and one headless frame of the level scene with the player
// standing (physics included).

#include <benchmark/benchmark.h>

#include <memory>

#include "state/Core.h"
#include "state/LevelRoom.h"

namespace {

level_room::Room& room() {
  static auto shared = std::make_unique<level_room::Room>();
  return *shared;
}

void BM_ResetOfLevel(benchmark::State& state) {
  level_room::Room& r = room();
  Core& core = r.core();
  const int level = int(state.range(0));
  for (auto _ : state) {
    core._currentLevel = level;
    core._doorOpen = false;
    core.Reset();
  }
}
BENCHMARK(BM_ResetOfLevel)->DenseRange(1, 52)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
  level_room::Room& r = room();
  r.enter(1);
  r.run(1.0);  // settled: the player has control, the start steps are long done
  for (auto _ : state) r.frames(1);
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
