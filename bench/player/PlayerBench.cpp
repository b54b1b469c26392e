// A minute of play in "Place", headless: the recorded session walk-minute.session (keys and the
// game pad's look stick on the desktop path, in through the menu's play button) played back
// frame by frame with its own frame times, as --replay plays it. Target: at least 150 times
// faster than real time on one core (`taskset -c 3 build/bench/player_bench`).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/InputText.h"
#include "platform/script/ScriptParser.h"
#include "platform/store/SettingsStore.h"
#include "support/TempFolder.h"

namespace {

using platform::CommandKind;
using platform::Engine;
using platform::Script;
using platform::ScriptCommand;

using testing_support::TempFolder;

/// The recorded session: its set-up, then frames of input events and frame times.
struct Session {
  Script script;
  uint64_t seed = 5489u;
  /// Where the recording says the player ended, when it says so.
  std::string playerEnd;

  static Session load() {
    Session s;
    s.script = platform::ScriptParser::load(PLAYER_BENCH_SESSION);
    for (const ScriptCommand& c : s.script.commands) {
      if (c.kind == CommandKind::Seed) s.seed = c.seed;
      if (c.kind == CommandKind::Expect && c.expr.path == "Player" && c.expr.component == "Transform" &&
          c.expr.field == "position")
        s.playerEnd = c.expr.value;
    }
    return s;
  }
};

/// An engine set up as the session starts: its settings, then the scene it names.
std::unique_ptr<Engine> start(const Session& session, const TempFolder& data) {
  platform::EngineConfig config;
  config.dataDir = data.path();
  config.seed = session.seed;
  auto engine = std::make_unique<Engine>(config);
  platform::installPlatform(*engine);
  registerGameTypes(engine->types());
  engine->loadSceneList();
  for (const ScriptCommand& c : session.script.commands) {
    if (c.kind == CommandKind::PrefClear) engine->settings().deleteAll();
    if (c.kind == CommandKind::PrefSet && !c.prefFloat) engine->settings().setInt(c.path, c.prefInt);
    if (c.kind == CommandKind::PrefSet && c.prefFloat) engine->settings().setFloat(c.path, c.prefFloatValue);
    if (c.kind == CommandKind::LoadScene) {
      engine->loadSceneNow(c.path);
      break;
    }
  }
  return engine;
}

/// Plays every recorded frame; returns the seconds of game time played.
double play(Engine& engine, const Session& session) {
  platform::Input& input = *engine.system<platform::Input>();
  double seconds = 0;
  for (const ScriptCommand& c : session.script.commands) {
    if (c.kind == CommandKind::Input) {
      platform::InputEvent e = c.event;
      if (c.atPoint) e.position = platform::fractionToPixels(c.point, input.screenSize());
      input.post(e);
    } else if (c.kind == CommandKind::Step) {
      engine.frame(c.seconds);
      seconds += c.seconds;
    }
  }
  return seconds;
}

/// Whether the player ended where the recording says, within a thousandth of a unit.
bool endedAsRecorded(const Engine& engine, const std::string& recorded) {
  platform::ObjectRef player = engine.find("Player");
  platform::Vec3 want;
  char comma1 = 0, comma2 = 0;
  std::istringstream in(recorded);
  if (!player || !(in >> want.x >> comma1 >> want.y >> comma2 >> want.z)) return false;
  return glm::length(player->transform().position() - want) < 1e-3f;
}

void BM_MinuteOfPlay(benchmark::State& state) {
  platform::setLogEcho(false);
  const Session session = Session::load();
  double played = 0;
  bool asRecorded = false;
  for (auto _ : state) {
    state.PauseTiming();
    TempFolder data("bench");
    std::unique_ptr<Engine> engine = start(session, data);
    state.ResumeTiming();
    played = play(*engine, session);
    state.PauseTiming();
    asRecorded = endedAsRecorded(*engine, session.playerEnd);
    engine.reset();
    state.ResumeTiming();
  }
  // The number the target is about: game seconds per second of wall time.
  state.counters["game_s"] = played;
  state.counters["x_real_time"] =
      benchmark::Counter(played * double(state.iterations()), benchmark::Counter::kIsRate);
  // A changed game plays the old input differently: the figure is still a minute of play, but
  // not the recorded one.
  state.SetLabel(asRecorded ? "played as recorded" : "the player ended elsewhere: record the session again");
  platform::setLogEcho(true);
}
// Wall time: the target is about how long a minute takes on the clock.
BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
