#include "platform/script/Automation.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/app/Desktop.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptFrames.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/SessionRecorder.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

/// One automated run: the script (or replay) being run and the recording being made.
struct Session {
  std::unique_ptr<ScriptRunner> runner;
  std::unique_ptr<SessionRecorder> recorder;
  bool scripted = false;
  /// Set when the run cannot start (the message is printed).
  std::optional<int> failed;

  Session(Engine& engine, const AutomationOptions& options) {
    auto fail = [&](const std::string& message) {
      std::cerr << message << std::endl;
      failed = 2;
    };
    if (!options.script.empty() && !options.replay.empty()) {
      fail("--script and --replay cannot be combined");
      return;
    }
    Script script;
    try {
      if (!options.script.empty()) script = ScriptParser::load(options.script);
      else if (!options.replay.empty()) script = ScriptParser::load(options.replay);
      if (engine.sceneNames().empty()) engine.loadSceneList();
    } catch (const std::exception& e) {
      fail(e.what());
      return;
    }
    scripted = !options.script.empty() || !options.replay.empty();

    ScriptEnvironment env;
    env.settings = engine.settingsIfAny();
    env.headless = options.headless;
    env.startScene = options.startScene;
    if (env.startScene.empty() && !engine.sceneNames().empty()) env.startScene = engine.sceneNames().front();
    env.playerPath = options.playerPath;
    env.vocabulary = options.vocabulary;
    env.hooks = options.hooks;
    runner = std::make_unique<ScriptRunner>(std::move(script), std::move(env));
    if (!runner->start(engine)) {
      failed = runner->exitCode();
      return;
    }
    if (options.record.empty()) return;
    try {
      recorder = std::make_unique<SessionRecorder>(options.record);
      recorder->begin(engine, engine.settingsIfAny(), runner->requestedSeed().value_or(engine.config().seed));
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }

  int finish(Engine& engine) {
    if (recorder) recorder->finish(engine);
    if (SettingsStore* store = engine.settingsIfAny()) store->flush();
    return failed.value_or(runner ? runner->exitCode() : 2);
  }
};

/// The console's part of the frame loop: the script's commands (and a replay's recorded frame
/// durations) before each frame, the recording after it.
class SessionClient : public FrameClient {
 public:
  SessionClient(Engine& engine, Session& session) : session_(session), script_(engine, *session.runner) {}

  FrameVerdict beforeFrame(FramePlan& plan) override {
    if (session_.scripted) return script_.beforeFrame(plan);
    return session_.runner->finished() ? FrameVerdict::Stop : FrameVerdict::Run;
  }
  void afterFrame(const FrameDone& frame) override {
    if (session_.recorder) session_.recorder->endFrame(frame.seconds);
  }

 private:
  Session& session_;
  ScriptFrames script_;
};

/// Where a run without a script stops; a script or a replay ends itself.
FrameLimits limitsOf(const AutomationOptions& options, const Session& session) {
  if (session.scripted) return {};
  return {options.frames, options.seconds};
}

}  // namespace

RunDataFolder::RunDataFolder(const std::string& dataDir, bool scratch) {
  if (!dataDir.empty()) {
    path_ = dataDir;
  } else if (scratch) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "doors52-run-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) {
      path_ = pattern;
      scratch_ = true;
    } else {
      // No store at all rather than the player's: the run's pref lines then fail clearly.
      logLine("no temporary settings folder for this run; it runs without a settings store");
    }
  } else {
    path_ = SettingsStore::defaultFolder();
  }
}

RunDataFolder::~RunDataFolder() {
  if (!scratch_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int runAutomation(Engine& engine, const AutomationOptions& options) {
  Input* input = engine.system<Input>();
  if (!input) input = &engine.addSystem<Input>();
  input->setScreenSize(options.screenSize);
  if (options.hooks.screenSizeChanged) options.hooks.screenSizeChanged(engine, options.screenSize);

  Session session(engine, options);
  if (session.failed) return session.finish(engine);
  SessionClient client(engine, session);
  FrameDriver driver(engine, FrameTime::fixed(options.fps), limitsOf(options, session));
  driver.add(client);
  driver.run();
  return session.finish(engine);
}

int runAutomationInWindow(Engine& engine, Window& window, const AutomationOptions& options) {
  if (!engine.system<Input>()) return runAutomation(engine, options);
  Session session(engine, options);
  if (session.failed) return session.finish(engine);

  const bool replay = !options.replay.empty();
  DesktopOptions desktop;
  desktop.targetFps = options.fps;
  // A replay brings its own input and screen size; it is shown at its recorded speed, paused
  // by nothing.
  desktop.devices = !replay;
  desktop.pauseOnFocusLoss = !replay;
  WindowHost host(engine, window, desktop);
  SessionClient client(engine, session);
  // The recorded frame durations make the same game; real time only paces them.
  FrameDriver driver(engine, replay ? FrameTime::fixed(options.fps) : FrameTime::realTime(),
                     limitsOf(options, session), windowPacing(window, options.fps));
  driver.add(host);
  driver.add(client);
  driver.run();
  if (host.closed() && session.scripted)
    session.runner->abort(replay ? "the window was closed before the replay ended"
                                 : "the window was closed before the script ended");
  return session.finish(engine);
}

}  // namespace platform
