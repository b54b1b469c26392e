/*
 * Carries out parsed script commands against the engine, the input and the settings store. A table
 * with one entry per command kind gives the function that runs it, an optional check for before
 * the script starts, and whether a scene is needed. A handler either finishes its work at once or
 * leaves an activity in the context for work that spreads over frames. Failures are thrown as
 * exceptions. The context also carries state from one command to the next, such as whether the
 * move stick is held.
 */
#include "platform/script/ScriptCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/script/FieldText.h"
#include "platform/script/InputText.h"
#include "platform/script/ScriptChecks.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

using Act = ScriptActivities;
using Context = CommandContext;

// Script gestures use touch devices of their own, so they never collide with a script's fingers.
constexpr int64_t kStickDevice = -101;
constexpr int64_t kLookDevice = -102;
constexpr int64_t kTapDevice = -103;
/// A tap is released this many frames after the press.
constexpr int kTapHoldFrames = 2;

// A finger of its own rather than the mouse: the pointer model ignores the mouse while a finger
// is down, and a script may hold one (the stick, touch down).
ScriptActivities::Ptr tapAt(glm::vec2 px) {
  // With a hold of two frames this makes three beats: the press in the first, nothing in the
  // second and the release in the third. The empty beat is what keeps the finger down.
  std::vector<std::vector<InputEvent>> beats(kTapHoldFrames + 1);
  beats.front().push_back(InputEvent::fingerDown(0, px, kTapDevice));
  beats.back().push_back(InputEvent::fingerUpAt(0, px, kTapDevice));
  return Act::beats(std::move(beats));
}

// Uses the screen size at the moment the command runs, so a window command earlier in the script
// changes where the same fraction lands.
glm::vec2 pixels(const Context& x, glm::dvec2 fraction) { return fractionToPixels(fraction, x.input.screenSize()); }

// Used both by the check before the script and by the pref commands themselves, so both give the
// same message.
SettingsStore& scriptSettings(const ScriptEnvironment& environment) {
  if (!environment.settings) throw std::runtime_error("pref needs the settings store, which this run does not have");
  return *environment.settings;
}

SettingsStore& storeOf(const Context& x) { return scriptSettings(x.environment); }

/// Empty when the scene list has `name`, else the message naming the scenes there are.
std::string unknownScene(const Engine& engine, const std::string& name) {
  const auto& names = engine.sceneNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return "";
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  // The known names are listed so a misspelt one is easy to spot; an empty list reads "none".
  return "no scene named '" + name + "' (scenes: " + (list.empty() ? "none" : list) + ")";
}

void input(Context& x, const ScriptCommand& c) {
  // Works on a copy because the command is const. Without atPoint the event goes out as the parser
  // built it.
  InputEvent e = c.event;
  if (c.atPoint) e.position = pixels(x, c.point);
  x.input.post(e);
}

void keyTap(Context& x, const ScriptCommand& c) {
  // Press and release sit in separate beats, so they do not arrive together.
  x.activity = Act::beats({{InputEvent::keyDown(c.key)}, {InputEvent::keyUp(c.key)}});
}

void tap(Context& x, const ScriptCommand& c) { x.activity = tapAt(pixels(x, c.point)); }

void drag(Context& x, const ScriptCommand& c) {
  // Runs on device 0 with the script's own finger id, the same device that touch uses by default.
  // The last argument is true where stick passes false, because stick has to keep its finger down.
  x.activity = Act::drag(0, c.finger, pixels(x, c.point), pixels(x, c.to), c.seconds, true);
}

// The hook is called without a test, relying on checkTapObject having run first. The point is
// where the object's position falls on the screen; nothing here tests whether another object
// covers it.
void tapObject(Context& x, const ScriptCommand& c) {
  Object& target = ScriptChecks::object(x.engine, c.path);
  auto screenPoint = x.environment.hooks.worldToScreen(x.engine, target.transform().position());
  if (!screenPoint) throw std::runtime_error("tap-object: there is no main camera");
  // Tested before the screen bounds, so that a point behind the camera is reported as such
  // whatever its x and y are.
  if (screenPoint->z <= 0) throw std::runtime_error("'" + c.path + "' is behind the camera");
  glm::vec2 px(screenPoint->x, screenPoint->y);
  glm::ivec2 screen = x.input.screenSize();
  // The far edges are outside: on a screen 1920 pixels wide, x = 1919.5 passes and x = 1920 does
  // not.
  if (px.x < 0 || px.y < 0 || px.x >= float(screen.x) || px.y >= float(screen.y))
    throw std::runtime_error("'" + c.path + "' is off screen (at " + FieldText::number(px.x) + ", " +
                             FieldText::number(px.y) + " px)");
  x.activity = tapAt(px);
}

// The hook decides where to click and, when there is no such place, says why. Like tap-object it
// relies on its check for the hook to be there.
void clickUi(Context& x, const ScriptCommand& c) {
  Object& element = ScriptChecks::object(x.engine, c.path);
  UiClickTarget target = x.environment.hooks.uiClickPoint(x.engine, element);
  if (!target.pointPx) throw std::runtime_error("cannot click '" + c.path + "': " + target.why);
  x.activity = tapAt(*target.pointPx);
}

void stick(Context& x, const ScriptCommand& c) {
  const ScriptEnvironment& env = x.environment;
  // A missing hook and a scene without a stick end in the same error.
  auto area = env.hooks.moveStick ? env.hooks.moveStick(x.engine, env.vocabulary) : std::nullopt;
  if (!area) throw std::runtime_error("the on-screen move stick is not available in this scene");
  // With the centre at (200, 800) and 100 pixels per unit, a deflection of (0.5, 0) gives (250,
  // 800).
  glm::vec2 to = area->centrePx + glm::vec2(c.point) * area->pixelsPerUnit;
  std::vector<ScriptActivities::Ptr> parts;
  // A finger that is already down is only moved, so changing direction does not let go of the
  // stick. Otherwise it is pressed at the centre and dragged to the target in 0 seconds, without a
  // release.
  if (x.stickHeld) parts.push_back(Act::beats({{InputEvent::fingerMove(0, to, kStickDevice)}}));
  else parts.push_back(Act::drag(kStickDevice, 0, area->centrePx, to, 0, false));
  x.stickHeld = true;
  if (c.hasSeconds) {
    parts.push_back(Act::wait(c.seconds));
    parts.push_back(Act::beats({{InputEvent::fingerUp(0, kStickDevice)}}));
    // Cleared now although the release comes later: the flag describes the state after the whole
    // sequence, which is what the next stick command has to know.
    x.stickHeld = false;
  }
  x.activity = Act::sequence(std::move(parts));
}

// Does nothing when the stick is not held, so a release too many does no harm. It leaves no
// activity in that case.
void stickRelease(Context& x, const ScriptCommand&) {
  if (x.stickHeld) x.activity = Act::beats({{InputEvent::fingerUp(0, kStickDevice)}});
  x.stickHeld = false;
}

void look(Context& x, const ScriptCommand& c) {
  const ScriptEnvironment& env = x.environment;
  auto start = env.hooks.lookStart ? env.hooks.lookStart(x.engine, env.vocabulary) : std::nullopt;
  if (!start) throw std::runtime_error("the touch-look area is not available in this scene");
  // The finger starts where the hook says and moves by the script's distance in pixels. Its own
  // device keeps it apart from a stick held at the same time.
  x.activity = Act::drag(kLookDevice, 0, *start, *start + glm::vec2(c.point), c.seconds, true);
}

void teleport(Context& x, const ScriptCommand& c) {
  const ScriptEnvironment& env = x.environment;
  const std::string& tag = env.vocabulary.playerTag;
  // A path given for the run wins over the vocabulary's tag, so only the lack of both is an error.
  if (env.playerPath.empty() && tag.empty())
    throw std::runtime_error("teleport needs the game to name the player's tag, which this build does not");
  Object* player = env.playerPath.empty() ? ScriptChecks::tagged(x.engine, tag)
                                          : &ScriptChecks::object(x.engine, env.playerPath);
  // Can only happen with the tag, since the lookup by path throws by itself.
  if (!player) throw std::runtime_error("teleport: no object tagged " + tag + " in the scene");
  Object& target = ScriptChecks::object(x.engine, c.path);
  // The offset is added to the target's world position. Only the position is set, so the player's
  // rotation and scale stay as they are.
  player->transform().setPosition(target.transform().position() + c.offset);
}

void set(Context& x, const ScriptCommand& c) { ScriptChecks::write(x.engine, c); }

void prefSet(Context& x, const ScriptCommand& c) {
  // The parser filled just one of the two values, and prefFloat says which.
  if (c.prefFloat) storeOf(x).setFloat(c.path, c.prefFloatValue);
  else storeOf(x).setInt(c.path, c.prefInt);
}

void prefDelete(Context& x, const ScriptCommand& c) { storeOf(x).deleteKey(c.path); }

void prefClear(Context& x, const ScriptCommand&) { storeOf(x).deleteAll(); }

void loadScene(Context& x, const ScriptCommand& c) {
  Engine& engine = x.engine;
  // Checked again although checkLoadScene did so, because that check lets every name through when
  // the scene list is empty. It comes before the destruction below, so an unknown name leaves the
  // level untouched.
  if (std::string why = unknownScene(engine, c.path); !why.empty()) throw std::runtime_error(why);
  // As the game's restart: level state is destroyed, not carried into the new scene.
  for (Component* comp : engine.components())
    for (const std::string& type : x.environment.vocabulary.levelStateTypes)
      if (comp->typeInfo() && comp->typeInfo()->isA(type)) engine.destroy(comp->gameObject());
  // During setup the scene is there as soon as this returns, while in a running script the change
  // is left to an activity.
  if (x.setup) engine.loadSceneNow(c.path);
  else x.activity = Act::loadScene(c.path);
}

void expect(Context& x, const ScriptCommand& c) {
  const ScriptEnvironment& env = x.environment;
  auto outcome = ScriptChecks::evaluate(c.expr, x.engine, env.settings, env.vocabulary);
  // A separate exception type, so an expectation that was not met can be told from a command that
  // could not be carried out.
  if (!outcome.holds) throw CheckFailure("expected " + c.expr.text + ", got " + outcome.got);
}

// The expression is handed on unevaluated; testing it and watching the timeout are the activity's
// work.
void waitUntil(Context& x, const ScriptCommand& c) { x.activity = Act::waitUntil(c.expr, c.seconds); }

void wait(Context& x, const ScriptCommand& c) { x.activity = Act::wait(c.seconds); }

void frames(Context& x, const ScriptCommand& c) { x.activity = Act::frames(c.count); }

void step(Context& x, const ScriptCommand& c) { x.activity = Act::step(c.seconds); }

void screenshot(Context& x, const ScriptCommand& c) {
  const ScriptEnvironment& env = x.environment;
  // The hook returns an empty string when the request was accepted, otherwise the reason it was
  // not.
  if (std::string why = env.hooks.screenshot(x.engine, c.path); !why.empty())
    throw std::runtime_error("screenshot " + c.path + ": " + why);
  // The picture is written after the next render stage; its result is known a frame later.
  std::vector<ScriptActivities::Ptr> parts;
  parts.push_back(Act::frames(1));
  // The environment is held by reference and must outlive the activity, while the path is copied
  // so that the lambda does not depend on the command. Without a result hook the check passes.
  parts.push_back(Act::check([&env, path = c.path](Engine& e) {
    std::string why = env.hooks.screenshotResult ? env.hooks.screenshotResult(e) : "";
    if (!why.empty()) throw std::runtime_error("screenshot " + path + ": " + why);
  }));
  x.activity = Act::sequence(std::move(parts));
}

// "{time}" in the text shows the game time so far, so a long run can report its progress.
std::string echoText(const Engine& engine, std::string text) {
  static const std::string kTime = "{time}";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", engine.time().time());
  // The search goes on behind the inserted number, and every occurrence is replaced. At a game
  // time of 12.5 seconds, "t={time}" becomes "t=12.50".
  for (size_t at = text.find(kTime); at != std::string::npos; at = text.find(kTime, at + std::strlen(seconds)))
    text.replace(at, kTime.size(), seconds);
  return text;
}

void echo(Context& x, const ScriptCommand& c) {
  const std::string text = echoText(x.engine, c.path);
  if (x.environment.echo) x.environment.echo(text);
  else std::cout << text << std::endl;
}

void seed(Context& x, const ScriptCommand& c) {
  x.engine.random().seed(c.seed);
  // Kept in the context as well as given to the engine, so the seed in use stays known after this
  // command.
  x.seed = c.seed;
}

// The input gets the new size before the hook runs, so code reached through the hook already sees
// it there. The hook is optional.
void window(Context& x, const ScriptCommand& c) {
  x.input.setScreenSize(c.size);
  if (x.environment.hooks.screenSizeChanged) x.environment.hooks.screenSizeChanged(x.engine, c.size);
  x.screenSize = c.size;
}

// Checks before the script runs: what a command names must be registered, and the services it
// needs must be there.

void checkSet(Engine& engine, const ScriptEnvironment&, const ScriptCommand& c) {
  ScriptChecks::validateSet(c, engine.types());
}

void checkExpression(Engine& engine, const ScriptEnvironment& env, const ScriptCommand& c) {
  ScriptChecks::validate(c.expr, engine.types(), env.settings, env.vocabulary);
}

// Called for its exception alone; the store it returns is not used.
void checkPref(Engine&, const ScriptEnvironment& env, const ScriptCommand&) { scriptSettings(env); }

void checkScreenshot(Engine&, const ScriptEnvironment& env, const ScriptCommand&) {
  // Headless comes first, so such a run gets that reason even if the hook is missing too.
  if (env.headless) throw std::runtime_error("screenshot needs a rendered window; this run is headless");
  if (!env.hooks.screenshot) throw std::runtime_error("screenshot needs the renderer, which this build does not have");
}

void checkClickUi(Engine&, const ScriptEnvironment& env, const ScriptCommand&) {
  if (!env.hooks.uiClickPoint) throw std::runtime_error("click-ui needs the screen UI, which this build does not have");
}

void checkTapObject(Engine&, const ScriptEnvironment& env, const ScriptCommand&) {
  if (!env.hooks.worldToScreen) throw std::runtime_error("tap-object needs a camera, which this build does not have");
}

void checkLoadScene(Engine& engine, const ScriptEnvironment&, const ScriptCommand& c) {
  // Without a scene list (a test engine fed scene text) any name may come.
  if (engine.sceneNames().empty()) return;
  // A wrong scene name stops the script before its first command rather than midway.
  if (std::string why = unknownScene(engine, c.path); !why.empty()) throw std::runtime_error(why);
}

/// Whether a command needs a scene. The ones that do not can prepare the first scene.
enum class Scene { Needed, NotNeeded, ForSceneChecks };

// Run must be set in every entry, since runCommand calls it without a test. Check may stay null,
// which checkCommand allows for.
struct Handler {
  CommandKind kind;
  Scene scene;
  void (*run)(Context&, const ScriptCommand&);
  /// Null when there is nothing to check beforehand.
  void (*check)(Engine&, const ScriptEnvironment&, const ScriptCommand&) = nullptr;
};

// In the order of CommandKind, which indexes it.
constexpr Handler kHandlers[] = {
    {CommandKind::Input, Scene::NotNeeded, input},
    {CommandKind::KeyTap, Scene::Needed, keyTap},
    {CommandKind::Tap, Scene::Needed, tap},
    {CommandKind::Drag, Scene::Needed, drag},
    {CommandKind::TapObject, Scene::Needed, tapObject, checkTapObject},
    {CommandKind::ClickUi, Scene::Needed, clickUi, checkClickUi},
    {CommandKind::Stick, Scene::Needed, stick},
    {CommandKind::StickRelease, Scene::Needed, stickRelease},
    {CommandKind::Look, Scene::Needed, look},
    {CommandKind::Teleport, Scene::Needed, teleport},
    {CommandKind::Set, Scene::Needed, set, checkSet},
    {CommandKind::PrefSet, Scene::NotNeeded, prefSet, checkPref},
    {CommandKind::PrefDelete, Scene::NotNeeded, prefDelete, checkPref},
    {CommandKind::PrefClear, Scene::NotNeeded, prefClear, checkPref},
    {CommandKind::LoadScene, Scene::NotNeeded, loadScene, checkLoadScene},
    // A check of the settings or the log can run before the first scene.
    {CommandKind::Expect, Scene::ForSceneChecks, expect, checkExpression},
    {CommandKind::WaitUntil, Scene::Needed, waitUntil, checkExpression},
    {CommandKind::Wait, Scene::Needed, wait},
    {CommandKind::Frames, Scene::Needed, frames},
    {CommandKind::Step, Scene::Needed, step},
    {CommandKind::Screenshot, Scene::Needed, screenshot, checkScreenshot},
    {CommandKind::Echo, Scene::NotNeeded, echo},
    {CommandKind::Seed, Scene::NotNeeded, seed},
    {CommandKind::Window, Scene::NotNeeded, window},
};

// Runs at compile time. The loop catches entries in the wrong place, and the last line catches a
// table that is too short or too long.
constexpr bool indexedByKind() {
  for (size_t i = 0; i < std::size(kHandlers); ++i)
    if (kHandlers[i].kind != CommandKind(i)) return false;
  // Relies on Window being the last kind. Whoever adds a kind after it must name the new one here,
  // or the missing table entry goes unnoticed until handlerOf throws.
  return std::size(kHandlers) == size_t(CommandKind::Window) + 1;
}
static_assert(indexedByKind(), "one handler per command kind, in the order of CommandKind");

const Handler& handlerOf(CommandKind kind) {
  const size_t i = size_t(kind);
  // Guards the array access against a kind outside the table. It is a logic_error because no
  // script text should be able to cause it.
  if (i >= std::size(kHandlers)) throw std::logic_error("a script command without a handler");
  return kHandlers[i];
}

}  // namespace

bool commandNeedsScene(const ScriptCommand& c) {
  switch (handlerOf(c.kind).scene) {
    case Scene::Needed: return true;
    case Scene::NotNeeded: return false;
    case Scene::ForSceneChecks:
      // Only an expectation on settings or the log can do without a scene; those on fields,
      // objects, the scene name or the shorthands need one.
      return c.expr.kind != ScriptExpression::Kind::Pref && c.expr.kind != ScriptExpression::Kind::LogContains;
  }
  return true;
}

// Meant to run before runCommand, since several handlers call hooks that only their check has
// tested.
void checkCommand(Engine& engine, const ScriptEnvironment& environment, const ScriptCommand& c) {
  if (auto check = handlerOf(c.kind).check) check(engine, environment, c);
}

// Returns once the handler has started the work. If context.activity was set, the command is
// complete only when that activity has been played out.
void runCommand(CommandContext& context, const ScriptCommand& c) { handlerOf(c.kind).run(context, c); }

}  // namespace platform
