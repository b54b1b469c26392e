/*
 * Turns a seeded random stream into console commands, one per call of next. When the queue is
 * empty, next draws a kind by weight and plan calls the matching method, which queues a whole move
 * or nothing; the queue is then emptied from the front before another move is chosen. The choices
 * share one generator, so adding, dropping or reordering a draw changes the rest of a run for the
 * same seed. Held fingers are remembered between moves until they are lifted or the focus is lost.
 */
#include "platform/script/MonkeyMoves.h"

#include <array>
#include <cmath>
#include <iterator>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace platform {
namespace {

using MoveKind = MonkeyMoves::Kind;

struct KindInfo {
  MoveKind kind;
  const char* name;
  /// How often it is drawn, against the others.
  int weight;
};

// Moving and looking most, as a player does; UI clicks and taps on objects often, because scene
// changes and panels opening under a finger are where faults hide; the rare moves (focus lost,
// the pad) still come every minute or so.
constexpr KindInfo kKinds[] = {
    {MoveKind::Tap, "tap", 12},
    {MoveKind::Drag, "drag", 8},
    {MoveKind::Key, "key", 8},
    {MoveKind::KeyHold, "key-hold", 8},
    {MoveKind::Stick, "stick", 14},
    {MoveKind::Look, "look", 8},
    {MoveKind::ClickUi, "click-ui", 24},
    {MoveKind::TapObject, "tap-object", 12},
    {MoveKind::Wait, "wait", 4},
    {MoveKind::FingerHold, "finger-hold", 4},
    {MoveKind::FingerLift, "finger-lift", 4},
    {MoveKind::MouseLook, "mouse-look", 4},
    {MoveKind::Pad, "pad", 3},
    {MoveKind::FocusLost, "focus-lost", 2},
};

// name() reads the table by the kind's number, so a missing or misplaced row would give wrong
// names; the check runs at compile time.
constexpr bool inKindOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].kind != MoveKind(i)) return false;
  return std::size(kKinds) == size_t(MoveKind::Count);
}
static_assert(inKindOrder(), "one entry per kind, in the order of MonkeyMoves::Kind");

// The weights add up to 115, so a UI click, with 24, comes in about one draw in five.
constexpr int totalWeight() {
  int sum = 0;
  for (const KindInfo& k : kKinds) sum += k.weight;
  return sum;
}

// The keys a player of this game presses most; any other key now and then.
constexpr std::array kPlayKeys = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left,
                                  Key::Right, Key::Space, Key::LeftShift, Key::Escape};

/// The monkey's held fingers have ids of their own on the console's device, away from a drag's.
constexpr int64_t kFirstHeldFinger = 10;
constexpr size_t kMostHeld = 2;
/// Draws before a move falls back to a wait when the scene offers nothing for the kinds drawn.
constexpr int kDraws = 4;

ScriptCommand command(CommandKind kind) {
  ScriptCommand c;
  c.kind = kind;
  return c;
}

ScriptCommand inputAt(InputEvent event, glm::dvec2 point) {
  ScriptCommand c = command(CommandKind::Input);
  c.event = std::move(event);
  c.atPoint = true;
  c.point = point;
  return c;
}

ScriptCommand input(InputEvent event) {
  ScriptCommand c = command(CommandKind::Input);
  c.event = std::move(event);
  return c;
}

ScriptCommand waitFor(double seconds) {
  ScriptCommand c = command(CommandKind::Wait);
  c.seconds = seconds;
  return c;
}

/// Whether the path a command will name leads back to this object (siblings may share a name).
bool reachable(Engine& engine, const Object& o, std::string& path) {
  // Of two siblings with one name, find can return only one, so the other is turned down. `path`
  // is written in both cases and is of use only after true.
  path = Engine::pathOf(o);
  return engine.find(path).get() == &o;
}

}  // namespace

const char* MonkeyMoves::name(Kind kind) { return kKinds[size_t(kind)].name; }

MonkeyMoves::MonkeyMoves(uint64_t seed, ScriptVocabulary vocabulary, ScriptHooks hooks)
    : random_(seed), vocabulary_(std::move(vocabulary)), hooks_(std::move(hooks)), nextFinger_(kFirstHeldFinger) {}

// The shift leaves the upper 53 of 64 bits, as many as a double holds exactly, and the factor
// 2^-53 scales them to 0 up to just below 1.
double MonkeyMoves::uniform(double lo, double hi) {
  // By hand rather than a standard distribution, whose results differ between libraries.
  return lo + (hi - lo) * double(random_() >> 11) * 0x1.0p-53;
}

// Needs n above 0, as a remainder by 0 is undefined; callers that pick from a list test for an
// empty one first. The remainder keeps the result under n even if rounding were to reach n.
int MonkeyMoves::below(int n) { return int(uniform(0, n)) % n; }

// Braces evaluate their parts from left to right, so x takes the earlier draw with every compiler.
glm::dvec2 MonkeyMoves::anyPoint() { return {uniform(0, 1), uniform(0, 1)}; }

Key MonkeyMoves::anyKey() {
  if (below(10) < 6) return kPlayKeys[below(int(kPlayKeys.size()))];
  // Number 0 is left out: the draw gives 0 to Count - 2, and adding 1 makes it 1 to Count - 1.
  return Key(1 + below(int(Key::Count) - 1));
}

ScriptCommand MonkeyMoves::next(Engine& engine) {
  for (int draw = 0; queued_.empty() && draw < kDraws; ++draw) {
    // A pick of 40 loses 12, 8, 8 and 8 on the way, and the 4 left is under the stick's 14, so it
    // means a stick move. As the pick is below the sum of the weights, the walk ends inside the
    // table.
    int pick = below(totalWeight());
    size_t i = 0;
    while (pick >= kKinds[i].weight) pick -= kKinds[i++].weight;
    plan(engine, kKinds[i].kind);
  }
  if (queued_.empty()) plan(engine, Kind::Wait);
  ScriptCommand c = std::move(queued_.front());
  queued_.pop_front();
  return c;
}

void MonkeyMoves::plan(Engine& engine, Kind kind) {
  switch (kind) {
    case Kind::Tap: tap(); break;
    case Kind::Drag: drag(); break;
    case Kind::Key: key(false); break;
    case Kind::KeyHold: key(true); break;
    case Kind::Stick: stick(engine); break;
    case Kind::Look: look(engine); break;
    case Kind::ClickUi: clickUi(engine); break;
    case Kind::TapObject: tapObject(engine); break;
    case Kind::Wait: wait(); break;
    case Kind::FingerHold: fingerHold(); break;
    case Kind::FingerLift: fingerLift(); break;
    case Kind::MouseLook: mouseLook(); break;
    case Kind::Pad: pad(); break;
    case Kind::FocusLost: focusLost(); break;
    case Kind::Count: break;
  }
  // Counts a whole move once, however many commands it has. The test works because next calls this
  // only with an empty queue; otherwise leftovers would be counted as a new move.
  if (!queued_.empty()) ++made_[size_t(kind)];
}

void MonkeyMoves::tap() {
  ScriptCommand c = command(CommandKind::Tap);
  c.point = anyPoint();
  queued_.push_back(c);
}

void MonkeyMoves::drag() {
  ScriptCommand c = command(CommandKind::Drag);
  // Ids 0 to 2, apart from the held fingers, which start at 10.
  c.finger = below(3);
  c.point = anyPoint();
  c.to = anyPoint();
  c.seconds = uniform(0.02, 1.0);
  queued_.push_back(c);
}

void MonkeyMoves::key(bool hold) {
  const Key k = anyKey();
  if (!hold) {
    ScriptCommand c = command(CommandKind::KeyTap);
    c.key = k;
    queued_.push_back(c);
    return;
  }
  // The three commands follow each other in the queue, so no other move comes between the press
  // and the release of the key.
  queued_.push_back(input(InputEvent::keyDown(k)));
  queued_.push_back(waitFor(uniform(0.05, 2.5)));
  queued_.push_back(input(InputEvent::keyUp(k)));
}

void MonkeyMoves::stick(Engine& engine) {
  if (!hooks_.moveStick || !hooks_.moveStick(engine, vocabulary_)) return;
  ScriptCommand c = command(CommandKind::Stick);
  // Past the rim now and then: a thumb does not stop at the edge.
  const double angle = uniform(0, 6.283185307179586);
  const double reach = uniform(0, 1.3);
  c.point = {reach * std::cos(angle), reach * std::sin(angle)};
  c.seconds = uniform(0.1, 3.0);
  c.hasSeconds = true;
  queued_.push_back(c);
}

void MonkeyMoves::look(Engine& engine) {
  if (!hooks_.lookStart || !hooks_.lookStart(engine, vocabulary_)) return;
  ScriptCommand c = command(CommandKind::Look);
  c.point = {uniform(-400, 400), uniform(-250, 250)};
  c.seconds = uniform(0.05, 1.0);
  queued_.push_back(c);
}

void MonkeyMoves::clickUi(Engine& engine) { onePathOf(CommandKind::ClickUi, clickableElements(engine)); }

void MonkeyMoves::tapObject(Engine& engine) { onePathOf(CommandKind::TapObject, tappableObjects(engine)); }

void MonkeyMoves::onePathOf(CommandKind kind, const std::vector<std::string>& paths) {
  // Leaves the queue empty, so next draws again, and keeps below from being called with 0.
  if (paths.empty()) return;
  ScriptCommand c = command(kind);
  c.path = paths[size_t(below(int(paths.size())))];
  queued_.push_back(c);
}

void MonkeyMoves::wait() { queued_.push_back(waitFor(uniform(0.05, 1.5))); }

void MonkeyMoves::fingerHold() {
  const glm::dvec2 at = anyPoint();
  if (held_.size() < kMostHeld) {
    // An id is never given out twice. The finger stays down while other moves run, until
    // fingerLift picks it or focusLost clears the list.
    held_.push_back(nextFinger_++);
    queued_.push_back(inputAt(InputEvent::fingerDown(held_.back(), {}), at));
  } else {
    queued_.push_back(inputAt(InputEvent::fingerMove(held_[size_t(below(int(held_.size())))], {}), at));
  }
  queued_.push_back(waitFor(uniform(0.02, 0.5)));
}

void MonkeyMoves::fingerLift() {
  if (held_.empty()) return;
  const size_t i = size_t(below(int(held_.size())));
  queued_.push_back(input(InputEvent::fingerUp(held_[i])));
  held_.erase(held_.begin() + long(i));
  queued_.push_back(waitFor(uniform(0.02, 0.3)));
}

void MonkeyMoves::mouseLook() {
  const glm::dvec2 at = anyPoint();
  queued_.push_back(inputAt(InputEvent::mouseButtonDown(MouseButton::Right, {}), at));
  const int moves = 1 + below(20);
  for (int i = 0; i < moves; ++i) {
    // The point stays the same and only the motion, in pixels, varies. The one-frame wait after
    // each keeps the 1 to 20 motions on separate frames.
    queued_.push_back(inputAt(InputEvent::mouseMotion({}, {uniform(-40, 40), uniform(-25, 25)}), at));
    ScriptCommand frame = command(CommandKind::Frames);
    frame.count = 1;
    queued_.push_back(frame);
  }
  queued_.push_back(inputAt(InputEvent::mouseButtonUp(MouseButton::Right, {}), at));
}

void MonkeyMoves::pad() {
  if (below(2) == 0) {
    const auto axis = ControllerAxis(below(int(ControllerAxis::Count)));
    queued_.push_back(input(InputEvent::controllerAxisMotion(axis, float(uniform(-1, 1)))));
    queued_.push_back(waitFor(uniform(0.1, 2.0)));
    queued_.push_back(input(InputEvent::controllerAxisMotion(axis, 0)));
  } else {
    const auto button = ControllerButton(below(int(ControllerButton::Count)));
    queued_.push_back(input(InputEvent::controllerButtonDown(button)));
    queued_.push_back(waitFor(uniform(0.02, 1.0)));
    queued_.push_back(input(InputEvent::controllerButtonUp(button)));
  }
}

void MonkeyMoves::focusLost() {
  // Every finger, key and button is released with the focus, the monkey's held fingers too.
  queued_.push_back(input(below(2) == 0 ? InputEvent::focusLost() : InputEvent::background()));
  // Without this, fingerHold and fingerLift would go on using ids that are no longer down.
  held_.clear();
  queued_.push_back(waitFor(uniform(0.05, 1.0)));
}

std::vector<std::string> MonkeyMoves::clickableElements(Engine& engine) const {
  std::vector<std::string> paths;
  if (!hooks_.uiClickPoint) return paths;
  std::string path;
  for (Component* c : engine.components()) {
    if (!c->as<Button>() && !c->as<Slider>()) continue;
    Object& o = c->object();
    if (!c->isActiveAndEnabled() || o.isBeingDestroyed() || !reachable(engine, o, path)) continue;
    if (hooks_.uiClickPoint(engine, o).pointPx) paths.push_back(path);
  }
  return paths;
}

std::vector<std::string> MonkeyMoves::tappableObjects(Engine& engine) const {
  std::vector<std::string> paths;
  const Input* input = engine.system<Input>();
  if (!hooks_.worldToScreen || !input) return paths;
  const glm::ivec2 screen = input->screenSize();
  std::string path;
  for (Component* c : engine.components()) {
    const Collider* collider = c->as<Collider>();
    if (!collider || collider->isTrigger() || !c->isActiveAndEnabled()) continue;
    Object& o = c->object();
    if (o.isBeingDestroyed() || !reachable(engine, o, path)) continue;
    auto at = hooks_.worldToScreen(engine, o.transform().position());
    // A z of 0 or less is not in front of the camera. The bounds leave out the far edge: on a
    // width of 1280 pixels, 1279.9 counts and 1280 does not.
    if (!at || at->z <= 0 || at->x < 0 || at->y < 0 || at->x >= float(screen.x) || at->y >= float(screen.y)) continue;
    // An object with two such colliders is listed twice and so is drawn twice as often.
    paths.push_back(path);
  }
  return paths;
}

}  // namespace platform
