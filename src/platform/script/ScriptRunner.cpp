/*
 * Drives a parsed script through the engine one frame at a time. The first call checks the
 * script's commands before any of them runs, then executes the leading ones that take no game
 * time. After that, each frame either steps the pending activity or executes commands until one
 * leaves an activity that needs a frame. Once the script's own commands run out, a command source
 * may supply more, one at a time. Exceptions end the run as a failed check or an error tagged with
 * the current line.
 */
#include "platform/script/ScriptRunner.h"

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
  // Set before any work, so a start that fails is not tried again.
  started_ = true;
  try {
    inputOf(engine);
    validate(engine);
    runCommands(engine, true);
    if (!finished()) ensureScene(engine);
  } catch (const ScriptError& e) {
    // Validation runs no commands, so currentLine_ does not yet point at the bad one; the
    // exception carries its line.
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
  // A duration holds for one frame only; without this, it would carry over into later frames.
  frameSeconds_.reset();
  try {
    ActivityContext context{engine, inputOf(engine), frameSeconds_, env_};
    while (true) {
      if (activity_) {
        if (activity_->step(context)) return true;
        // A finished activity uses up no frame: the loop goes straight on to the next command.
        activity_.reset();
      }
      if (next_ == script_.commands.size()) {
        if (!runFed(engine)) {
          finish(ScriptStatus::Passed, "");
          return false;
        }
        continue;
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
  for (const ScriptCommand& c : script_.commands) {
    try {
      checkCommand(engine, env_, c);
    } catch (const std::exception& e) {
      throw ScriptError(script_.file, c.line, e.what());
    }
  }
}

void ScriptRunner::runCommands(Engine& engine, bool setup) {
  // In setup, stop short of the first command that lets time pass; otherwise run one command.
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_];
    // If the command at index 2 is the first to advance time, setup runs 0 and 1 and leaves next_
    // at 2, where beforeFrame resumes.
    if (setup && advancesTime(c.kind)) return;
    ++next_;
    currentLine_ = c.line;
    execute(engine, c, setup);
    if (!setup) return;
  }
}

bool ScriptRunner::runFed(Engine& engine) {
  // Reached only with no activity pending, so the previous fed command can be dropped.
  fed_.reset();
  if (source_) fed_ = source_(engine);
  if (!fed_) return false;
  // Set before the check, so a rejected command is reported at its own line.
  currentLine_ = fed_->line;
  checkCommand(engine, env_, *fed_);
  execute(engine, *fed_, false);
  return true;
}

void ScriptRunner::ensureScene(Engine& engine) {
  // A pending load counts as a scene, so the start scene does not displace one already requested.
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
