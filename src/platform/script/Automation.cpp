#include "platform/script/Automation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/SessionRecorder.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

// A temporary settings folder for a replay, removed with its contents when the run ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "doors52-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary settings folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int fail(const std::string& message) {
  std::cerr << message << std::endl;
  return 2;
}

}  // namespace

int runAutomation(Engine& engine, const AutomationOptions& options, SettingsStore* settings) {
  if (!options.script.empty() && !options.replay.empty()) return fail("--script and --replay cannot be combined");

  Script script;
  try {
    if (!options.script.empty()) script = ScriptParser::load(options.script);
    else if (!options.replay.empty()) script = ScriptParser::load(options.replay);
  } catch (const ScriptError& e) {
    return fail(e.what());
  }
  const bool scripted = !options.script.empty() || !options.replay.empty();

  std::optional<ScratchFolder> scratch;
  std::unique_ptr<SettingsStore> ownStore;
  auto previousBeforeLoad = engine.beforeSceneLoad;
  if (!settings) {
    std::filesystem::path folder = options.dataDir;
    try {
      if (folder.empty() && !options.replay.empty()) folder = scratch.emplace().path();
      if (folder.empty()) folder = SettingsStore::defaultFolder();
      ownStore = std::make_unique<SettingsStore>(folder);
    } catch (const std::exception& e) {
      return fail(std::string("settings folder ") + folder.string() + ": " + e.what());
    }
    settings = ownStore.get();
    engine.beforeSceneLoad = [previousBeforeLoad, settings] {
      if (previousBeforeLoad) previousBeforeLoad();
      settings->flush();
    };
  }

  Input* input = engine.system<Input>();
  if (!input) input = &engine.addSystem<Input>();
  input->setScreenSize(options.screenSize);

  ScriptEnvironment env;
  env.settings = settings;
  env.headless = options.headless;
  env.startScene = options.startScene;
  env.hooks = options.hooks;
  ScriptRunner runner(std::move(script), env);

  int code = 0;
  {
    std::unique_ptr<SessionRecorder> recorder;
    if (runner.start(engine) && !options.record.empty()) {
      try {
        recorder = std::make_unique<SessionRecorder>(options.record);
        recorder->begin(engine, settings, runner.requestedSeed().value_or(engine.config().seed));
      } catch (const std::exception& e) {
        code = fail(e.what());
      }
    }
    const double fixed = 1.0 / double(options.fps > 0 ? options.fps : 60);
    long long limit = options.frames;
    if (options.seconds >= 0) {
      long long bySeconds = std::llround(options.seconds / fixed);
      limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
    }
    for (long long frame = 0; code == 0 && !runner.finished(); ++frame) {
      if (scripted ? !runner.beforeFrame(engine) : (limit >= 0 && frame >= limit)) break;
      double dt = runner.frameSeconds().value_or(fixed);
      engine.frame(dt);
      if (recorder) recorder->endFrame(dt);
      settings->tick(engine.time().time());
    }
    if (recorder) recorder->finish(engine);
  }
  if (code == 0) code = runner.exitCode();
  settings->flush();
  if (ownStore) engine.beforeSceneLoad = previousBeforeLoad;
  return code;
}

}  // namespace platform
