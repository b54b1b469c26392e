#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <iostream>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptActivity.h"
#include "platform/script/ScriptCommands.h"
#include "platform/script/ScriptChecks.h"

namespace platform {
namespace {

Input& inputOf(Engine& engine) {
  Input* input = engine.system<Input>();
  if (!input) throw std::runtime_error("the engine has no Input system to drive");
  return *input;
}

}  // namespace

int ScriptResult::exitCode() const {
  switch (status) {
    case ScriptStatus::CheckFailed: return 1;
    case ScriptStatus::Error: return 2;
    default: return 0;
  }
}

ScriptRunner::ScriptRunner(Script script, ScriptEnvironment environment)
    : script_(std::move(script)), env_(std::move(environment)) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::start(Engine& engine) {
  if (started_) return !finished();
  started_ = true;
  try {
    inputOf(engine);
    validate(engine);
    runCommands(engine, true);
    if (!finished()) ensureScene(engine);
  } catch (const ScriptError& e) {
    currentLine_ = e.line();
    finish(ScriptStatus::Error, e.message());
  } catch (const CheckFailure& f) {
    finish(ScriptStatus::CheckFailed, f.what());
  } catch (const std::exception& e) {
    finish(ScriptStatus::Error, e.what());
  }
  return !finished();
}

bool ScriptRunner::beforeFrame(Engine& engine) {
  if (!started_ && !start(engine)) return false;
  if (finished()) return false;
  frameSeconds_.reset();
  try {
    ActivityContext context{engine, inputOf(engine), frameSeconds_, env_};
    while (true) {
      if (activity_) {
        if (activity_->step(context)) return true;
        activity_.reset();
      }
      if (next_ == script_.commands.size()) {
        finish(ScriptStatus::Passed, "");
        return false;
      }
      runCommands(engine, false);
    }
  } catch (const CheckFailure& f) {
    finish(ScriptStatus::CheckFailed, f.what());
  } catch (const std::exception& e) {
    finish(ScriptStatus::Error, e.what());
  }
  activity_.reset();
  return false;
}

void ScriptRunner::abort(const std::string& why) {
  if (!finished()) finish(ScriptStatus::CheckFailed, why);
}

void ScriptRunner::finish(ScriptStatus status, const std::string& message) {
  result_.status = status;
  if (status == ScriptStatus::Passed) return;
  result_.message = scriptLocation(script_.file, currentLine_) + ": " + message;
  if (env_.report) env_.report(result_.message);
  else std::cerr << result_.message << std::endl;
}

void ScriptRunner::validate(Engine& engine) const {
  const TypeRegistry& types = engine.types();
  for (const ScriptCommand& c : script_.commands) {
    auto fail = [&](const std::string& why) { throw ScriptError(script_.file, c.line, why); };
    try {
      switch (c.kind) {
        case CommandKind::Set: ScriptChecks::validateSet(c, types); break;
        case CommandKind::Expect:
        case CommandKind::WaitUntil: ScriptChecks::validate(c.expr, types, env_.settings, env_.vocabulary); break;
        case CommandKind::PrefSet:
        case CommandKind::PrefDelete:
        case CommandKind::PrefClear: scriptSettings(env_); break;
        case CommandKind::Screenshot:
          if (env_.headless) fail("screenshot needs a rendered window; this run is headless");
          if (!env_.hooks.screenshot) fail("screenshot needs the renderer, which this build does not have");
          break;
        case CommandKind::ClickUi:
          if (!env_.hooks.uiClickPoint) fail("click-ui needs the screen UI, which this build does not have");
          break;
        case CommandKind::TapObject:
          if (!env_.hooks.worldToScreen) fail("tap-object needs a camera, which this build does not have");
          break;
        case CommandKind::LoadScene:
          if (!engine.sceneNames().empty()) {
            if (std::string why = unknownScene(engine, c.path); !why.empty()) fail(why);
          }
          break;
        default: break;
      }
    } catch (const ScriptError&) {
      throw;
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }
}

void ScriptRunner::runCommands(Engine& engine, bool setup) {
  // In setup, stop short of the first command that lets time pass; otherwise run one command.
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_];
    if (setup && advancesTime(c.kind)) return;
    ++next_;
    currentLine_ = c.line;
    execute(engine, c, setup);
    if (!setup) return;
  }
}

void ScriptRunner::ensureScene(Engine& engine) {
  if (!engine.sceneName().empty() || engine.sceneLoadPending()) return;
  if (env_.startScene.empty()) throw std::runtime_error("no scene to start in");
  engine.loadSceneNow(env_.startScene);
}

void ScriptRunner::execute(Engine& engine, const ScriptCommand& c, bool setup) {
  if (commandNeedsScene(c)) ensureScene(engine);
  CommandContext context{engine, inputOf(engine), env_, setup, activity_, stickHeld_, seed_, screenSize_};
  runCommand(context, c);
}

}  // namespace platform
