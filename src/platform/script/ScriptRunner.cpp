#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <iostream>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/script/InputText.h"
#include "platform/script/ScriptActivity.h"
#include "platform/script/ScriptChecks.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

using Act = ScriptActivities;

// Script gestures use touch devices of their own, so they never collide with a script's fingers.
constexpr int64_t kStickDevice = -101;
constexpr int64_t kLookDevice = -102;
/// A tap is released this many frames after the press.
constexpr int kTapHoldFrames = 2;

Input& inputOf(Engine& engine) {
  Input* input = engine.system<Input>();
  if (!input) throw std::runtime_error("the engine has no Input system to drive");
  return *input;
}

// Commands that work without a scene, so they can prepare the first one.
bool needsScene(const ScriptCommand& c) {
  switch (c.kind) {
    case CommandKind::Input:
    case CommandKind::Echo:
    case CommandKind::Seed:
    case CommandKind::Window:
    case CommandKind::PrefSet:
    case CommandKind::PrefDelete:
    case CommandKind::PrefClear:
    case CommandKind::LoadScene:
      return false;
    case CommandKind::Expect:
      return c.expr.kind != ScriptExpression::Kind::Pref && c.expr.kind != ScriptExpression::Kind::LogContains;
    default:
      return true;
  }
}

ScriptActivities::Ptr tapAt(glm::vec2 px) {
  std::vector<std::vector<InputEvent>> beats(kTapHoldFrames + 1);
  beats.front().push_back(InputEvent::mouseButtonDown(MouseButton::Left, px));
  beats.back().push_back(InputEvent::mouseButtonUp(MouseButton::Left, px));
  return Act::beats(std::move(beats));
}

SettingsStore& storeOf(const ScriptEnvironment& env) {
  if (!env.settings) throw std::runtime_error("pref needs the settings store, which this run does not have");
  return *env.settings;
}

std::string sceneList(const Engine& engine) {
  std::string s;
  for (const auto& n : engine.sceneNames()) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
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
        case CommandKind::PrefClear: storeOf(env_); break;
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
          if (!engine.sceneNames().empty() &&
              std::find(engine.sceneNames().begin(), engine.sceneNames().end(), c.path) == engine.sceneNames().end())
            fail("no scene named '" + c.path + "' (scenes: " + sceneList(engine) + ")");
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
  Input& input = inputOf(engine);
  if (needsScene(c)) ensureScene(engine);
  glm::ivec2 screen = input.screenSize();
  switch (c.kind) {
    case CommandKind::Input: {
      InputEvent e = c.event;
      if (c.atPoint) e.position = fractionToPixels(c.point, screen);
      input.post(e);
      break;
    }
    case CommandKind::KeyTap:
      activity_ = Act::beats({{InputEvent::keyDown(c.key)}, {InputEvent::keyUp(c.key)}});
      break;
    case CommandKind::Tap: activity_ = tapAt(fractionToPixels(c.point, screen)); break;
    case CommandKind::Drag:
      activity_ = Act::drag(0, c.finger, fractionToPixels(c.point, screen), fractionToPixels(c.to, screen), c.seconds, true);
      break;
    case CommandKind::TapObject: {
      Object& target = ScriptChecks::object(engine, c.path);
      auto screenPoint = env_.hooks.worldToScreen(engine, target.transform().position());
      if (!screenPoint) throw std::runtime_error("tap-object: there is no main camera");
      if (screenPoint->z <= 0) throw std::runtime_error("'" + c.path + "' is behind the camera");
      glm::vec2 px(screenPoint->x, screenPoint->y);
      if (px.x < 0 || px.y < 0 || px.x >= float(screen.x) || px.y >= float(screen.y))
        throw std::runtime_error("'" + c.path + "' is off screen (at " + FieldText::number(px.x) + ", " +
                                 FieldText::number(px.y) + " px)");
      activity_ = tapAt(px);
      break;
    }
    case CommandKind::ClickUi: {
      Object& element = ScriptChecks::object(engine, c.path);
      UiClickTarget target = env_.hooks.uiClickPoint(engine, element);
      if (!target.pointPx) throw std::runtime_error("cannot click '" + c.path + "': " + target.why);
      activity_ = tapAt(*target.pointPx);
      break;
    }
    case CommandKind::Stick: {
      auto area = env_.hooks.moveStick ? env_.hooks.moveStick(engine, env_.vocabulary) : std::nullopt;
      if (!area) throw std::runtime_error("the on-screen move stick is not available in this scene");
      glm::vec2 to = area->centrePx + glm::vec2(c.point) * area->pixelsPerUnit;
      std::vector<ScriptActivities::Ptr> parts;
      if (stickHeld_) parts.push_back(Act::beats({{InputEvent::fingerMove(0, to, kStickDevice)}}));
      else parts.push_back(Act::drag(kStickDevice, 0, area->centrePx, to, 0, false));
      stickHeld_ = true;
      if (c.hasSeconds) {
        parts.push_back(Act::wait(c.seconds));
        parts.push_back(Act::beats({{InputEvent::fingerUp(0, kStickDevice)}}));
        stickHeld_ = false;
      }
      activity_ = Act::sequence(std::move(parts));
      break;
    }
    case CommandKind::StickRelease:
      if (stickHeld_) activity_ = Act::beats({{InputEvent::fingerUp(0, kStickDevice)}});
      stickHeld_ = false;
      break;
    case CommandKind::Look: {
      auto start = env_.hooks.lookStart ? env_.hooks.lookStart(engine, env_.vocabulary) : std::nullopt;
      if (!start) throw std::runtime_error("the touch-look area is not available in this scene");
      activity_ = Act::drag(kLookDevice, 0, *start, *start + glm::vec2(c.point), c.seconds, true);
      break;
    }
    case CommandKind::Teleport: {
      const std::string& tag = env_.vocabulary.playerTag;
      if (env_.playerPath.empty() && tag.empty())
        throw std::runtime_error("teleport needs the game to name the player's tag, which this build does not");
      Object* player = env_.playerPath.empty() ? ScriptChecks::tagged(engine, tag)
                                               : &ScriptChecks::object(engine, env_.playerPath);
      if (!player) throw std::runtime_error("teleport: no object tagged " + tag + " in the scene");
      Object& target = ScriptChecks::object(engine, c.path);
      player->transform().setPosition(target.transform().position() + c.offset);
      break;
    }
    case CommandKind::Set: ScriptChecks::write(engine, c); break;
    case CommandKind::PrefSet:
      if (c.prefFloat) storeOf(env_).setFloat(c.path, c.prefFloatValue);
      else storeOf(env_).setInt(c.path, c.prefInt);
      break;
    case CommandKind::PrefDelete: storeOf(env_).deleteKey(c.path); break;
    case CommandKind::PrefClear: storeOf(env_).deleteAll(); break;
    case CommandKind::LoadScene: {
      const auto& names = engine.sceneNames();
      if (std::find(names.begin(), names.end(), c.path) == names.end())
        throw std::runtime_error("no scene named '" + c.path + "' (scenes: " + sceneList(engine) + ")");
      // As the game's restart: level state is destroyed, not carried into the new scene.
      for (Component* comp : engine.components())
        for (const std::string& type : env_.vocabulary.levelStateTypes)
          if (comp->typeInfo() && comp->typeInfo()->isA(type)) engine.destroy(comp->gameObject());
      if (setup) engine.loadSceneNow(c.path);
      else activity_ = Act::loadScene(c.path);
      break;
    }
    case CommandKind::Expect: {
      auto outcome = ScriptChecks::evaluate(c.expr, engine, env_.settings, env_.vocabulary);
      if (!outcome.holds) throw CheckFailure("expected " + c.expr.text + ", got " + outcome.got);
      break;
    }
    case CommandKind::WaitUntil: activity_ = Act::waitUntil(c.expr, c.seconds); break;
    case CommandKind::Wait: activity_ = Act::wait(c.seconds); break;
    case CommandKind::Frames: activity_ = Act::frames(c.count); break;
    case CommandKind::Step: activity_ = Act::step(c.seconds); break;
    case CommandKind::Screenshot:
      if (std::string why = env_.hooks.screenshot(engine, c.path); !why.empty())
        throw std::runtime_error("screenshot " + c.path + ": " + why);
    {
      // The picture is written after the next render stage; its result is known a frame later.
      std::vector<ScriptActivities::Ptr> parts;
      parts.push_back(Act::frames(1));
      parts.push_back(Act::check([this, path = c.path](Engine& e) {
        std::string why = env_.hooks.screenshotResult ? env_.hooks.screenshotResult(e) : "";
        if (!why.empty()) throw std::runtime_error("screenshot " + path + ": " + why);
      }));
      activity_ = Act::sequence(std::move(parts));
    }
      break;
    case CommandKind::Echo:
      if (env_.echo) env_.echo(c.path);
      else std::cout << c.path << std::endl;
      break;
    case CommandKind::Seed:
      engine.random().seed(c.seed);
      seed_ = c.seed;
      break;
    case CommandKind::Window:
      input.setScreenSize(c.size);
      if (env_.hooks.screenSizeChanged) env_.hooks.screenSizeChanged(engine, c.size);
      screenSize_ = c.size;
      break;
  }
}

}  // namespace platform
