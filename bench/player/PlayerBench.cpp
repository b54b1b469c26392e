// A minute of play in "Place", headless: the recorded session walk-minute.session (keys and the
// game pad's look stick on the desktop path, in through the menu's play button) played back
// frame by frame with its own frame times, as --replay plays it. Target: at least 150 times
// faster than real time on one core (`taskset -c 3 build/bench/player_bench`).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/GameTypes.h"
#include "platform/app/FrameDriver.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/PlatformHooks.h"
#include "platform/script/ScriptFrames.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "support/TempFolder.h"

namespace {

using platform::Engine;
using platform::ScriptRunner;
using testing_support::TempFolder;

/// The session with its set-up done: the settings it lists and its start scene loaded, ready
/// for its first frame.
struct Replay {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScriptRunner> runner;

  Replay(const platform::Script& session, const TempFolder& data) {
    platform::EngineConfig config;
    config.dataDir = data.path();
    engine = std::make_unique<Engine>(config);
    platform::installPlatform(*engine);
    registerGameTypes(engine->types());
    engine->loadSceneList();
    platform::ScriptEnvironment env;
    env.settings = &engine->settings();
    env.startScene = engine->sceneNames().front();
    env.hooks = platform::platformHooks();
    // Whether it ended as recorded shows in the label.
    env.report = [](std::string_view) {};
    runner = std::make_unique<ScriptRunner>(session, std::move(env));
    if (!runner->start(*engine)) throw std::runtime_error("the session does not start: " + runner->result().message);
  }

  /// Plays every recorded frame, then the closing checks; returns the seconds of game time played.
  double play() {
    platform::FrameDriver driver(*engine, platform::FrameTime::fixed(60));
    platform::ScriptFrames frames(*engine, *runner);
    driver.add(frames);
    return driver.run().simulatedSeconds;
  }
  /// Empty when every object ended where the recording says, else the first that did not.
  std::string elsewhere() const { return runner->result().message; }
};

void BM_MinuteOfPlay(benchmark::State& state) {
  platform::setLogEcho(false);
  const platform::Script session = platform::ScriptParser::load(PLAYER_BENCH_SESSION);
  double played = 0;
  std::string elsewhere;
  for (auto _ : state) {
    state.PauseTiming();
    TempFolder data("bench");
    auto replay = std::make_unique<Replay>(session, data);
    state.ResumeTiming();
    played = replay->play();
    state.PauseTiming();
    elsewhere = replay->elsewhere();
    replay.reset();
    state.ResumeTiming();
  }
  // The number the target is about: game seconds per second of wall time.
  state.counters["game_s"] = played;
  state.counters["x_real_time"] =
      benchmark::Counter(played * double(state.iterations()), benchmark::Counter::kIsRate);
  // A changed game plays the old input differently: the figure is still a minute of play, but
  // not the recorded one.
  state.SetLabel(elsewhere.empty() ? "played as recorded" : "record the session again: " + elsewhere);
  platform::setLogEcho(true);
}
// Wall time: the target is about how long a minute takes on the clock.
BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
