#pragma once

// An engine on the probe scenes with Input, a settings store in a fresh folder and a loop that
// runs a script to its end at a fixed frame time.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/PlatformSetup.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/PlatformHooks.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/store/SettingsStore.h"
#include "scripts/ScriptProbes.h"
#include "support/TempFolder.h"

namespace script_testing {

using testing_support::TempFolder;

struct Game {
  TempFolder folder{"script"};
  platform::Engine engine;
  platform::Input& input;
  platform::SettingsStore& settings;
  std::vector<std::string> echoed;
  std::vector<std::string> reported;
  long long frames = 0;
  /// Durations of the frames run, as the loop chose them.
  std::vector<double> durations;

  explicit Game(uint64_t seed = 5489u)
      : engine(config(seed, folder.path() / "data")), input(installed(engine)), settings(engine.settings()) {
    platform::setLogEcho(false);
    platform::clearRecentLog();
    script_probes::registerProbeTypes(engine.types());
    engine.loadSceneList();
    input.setScreenSize({1280, 720});
    script_probes::Holder::settings = &settings;
  }
  ~Game() {
    script_probes::Holder::settings = nullptr;
    platform::setLogEcho(true);
  }

  static platform::EngineConfig config(uint64_t seed, std::filesystem::path dataDir = {}) {
    platform::EngineConfig c;
    c.assetDir = SCRIPT_TEST_ASSETS;
    c.seed = seed;
    c.dataDir = std::move(dataDir);
    return c;
  }
  /// Every engine service a headless run has: physics, camera, UI, input first.
  static platform::Input& installed(platform::Engine& engine) {
    platform::installPlatform(engine);
    return *engine.system<platform::Input>();
  }

  platform::ScriptEnvironment environment() {
    platform::ScriptEnvironment env;
    env.settings = &settings;
    env.startScene = "Yard";
    env.hooks = platform::platformHooks();
    env.vocabulary = script_probes::probeVocabulary();
    env.echo = [this](std::string_view s) { echoed.emplace_back(s); };
    env.report = [this](std::string_view s) { reported.emplace_back(s); };
    return env;
  }

  /// Runs the script to its end at 60 frames a second (or the durations it asks for).
  platform::ScriptResult run(const std::string& text, platform::ScriptEnvironment env) {
    platform::ScriptRunner runner(platform::ScriptParser::parse(text, "t.script"), std::move(env));
    return loop(runner);
  }
  platform::ScriptResult run(const std::string& text) { return run(text, environment()); }

  platform::ScriptResult loop(platform::ScriptRunner& runner, double dt = 1.0 / 60) {
    while (runner.beforeFrame(engine)) {
      double seconds = runner.frameSeconds().value_or(dt);
      engine.frame(seconds);
      durations.push_back(seconds);
      ++frames;
      if (frames > 100000) throw std::runtime_error("the script does not end");
    }
    return runner.result();
  }

  template <class T>
  T& probe(const std::string& path) {
    platform::ObjectRef o = engine.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    auto r = o->getComponent<T>();
    if (!r) throw std::runtime_error("no such component on " + path);
    return *r;
  }
  platform::Vec3 position(const std::string& path) { return engine.find(path)->transform().position(); }
};

}  // namespace script_testing
