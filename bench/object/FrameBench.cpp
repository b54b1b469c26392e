// One engine frame over many active objects whose components do trivial work: the fixed cost of
// the frame loop per component.

#include <benchmark/benchmark.h>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace {

class Counter : public platform::Component {
 public:
  int frames = 0;
  void update() override { ++frames; }
};

void BM_FrameWithTrivialComponents(benchmark::State& state) {
  platform::setLogEcho(false);
  platform::Engine engine;
  engine.types().add<Counter>("Counter");
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) engine.createObject(std::to_string(i))->addComponent<Counter>();
  engine.frame(1.0 / 60);  // starts
  for (auto _ : state) engine.frame(1.0 / 60);
  state.counters["ns_per_component"] = benchmark::Counter(
      double(state.iterations()) * double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
