#include "platform/script/Automation.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/app/Desktop.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/SessionRecorder.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SettingsStore* storeOf(Engine& engine) {
  try {
    return &engine.settings();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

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
    env.settings = storeOf(engine);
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
      recorder->begin(engine, storeOf(engine), runner->requestedSeed().value_or(engine.config().seed));
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }

  int finish(Engine& engine) {
    if (recorder) recorder->finish(engine);
    if (SettingsStore* store = storeOf(engine)) store->flush();
    return failed.value_or(runner ? runner->exitCode() : 2);
  }
};

long long frameLimit(const AutomationOptions& options, double frameSeconds) {
  long long limit = options.frames;
  if (options.seconds >= 0) {
    // Rounded so "5 s at 60 fps" is exactly 300 frames despite binary fractions.
    long long bySeconds = std::llround(options.seconds / frameSeconds);
    limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
  }
  return limit;
}

}  // namespace

RunDataFolder::RunDataFolder(const std::string& dataDir, bool replay) {
  if (!dataDir.empty()) {
    path_ = dataDir;
  } else if (replay) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "doors52-replay-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) {
      path_ = pattern;
      scratch_ = true;
    } else {
      // No store at all rather than the player's: the replay's pref lines then fail clearly.
      logLine("no temporary settings folder for the replay; it runs without a settings store");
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
  const double fixed = 1.0 / double(options.fps > 0 ? options.fps : 60);
  const long long limit = frameLimit(options, fixed);
  for (long long frame = 0; !session.failed && !session.runner->finished(); ++frame) {
    if (session.scripted ? !session.runner->beforeFrame(engine) : (limit >= 0 && frame >= limit)) break;
    double dt = session.runner->frameSeconds().value_or(fixed);
    engine.frame(dt);
    if (session.recorder) session.recorder->endFrame(dt);
  }
  return session.finish(engine);
}

int runAutomationInWindow(Engine& engine, Window& window, const AutomationOptions& options) {
  if (!engine.system<Input>()) return runAutomation(engine, options);
  Session session(engine, options);
  if (session.failed) return session.finish(engine);
  ScriptRunner& runner = *session.runner;

  if (!options.replay.empty()) {
    // The recorded frame durations make the same game; real time only paces them.
    while (runner.beforeFrame(engine)) {
      SDL_Event event;
      bool closed = false;
      while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) closed = true;
      if (closed) {
        runner.abort("the window was closed before the replay ended");
        break;
      }
      double start = steadySeconds();
      double dt = runner.frameSeconds().value_or(1.0 / 60);
      engine.frame(dt);
      if (session.recorder) session.recorder->endFrame(dt);
      window.swap();
      double spare = dt - (steadySeconds() - start);
      if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
    }
    return session.finish(engine);
  }

  // The desktop loop chooses each frame's duration; a recording takes it from the game clock,
  // which sums those durations, once the frame is over.
  double lastTime = engine.time().time();
  long long lastFrame = engine.time().frameCount();
  auto writeFinishedFrame = [&] {
    if (!session.recorder || engine.time().frameCount() == lastFrame) return;
    session.recorder->endFrame(engine.time().time() - lastTime);
    lastTime = engine.time().time();
    lastFrame = engine.time().frameCount();
  };
  DesktopOptions desktop;
  desktop.targetFps = options.fps;
  if (!session.scripted) {
    desktop.frames = options.frames;
    desktop.seconds = options.seconds;
  }
  desktop.beforeFrame = [&] {
    writeFinishedFrame();
    return !session.scripted || runner.beforeFrame(engine);
  };
  runDesktop(engine, window, desktop);
  writeFinishedFrame();
  if (session.scripted) runner.abort("the window was closed before the script ended");
  return session.finish(engine);
}

}  // namespace platform
