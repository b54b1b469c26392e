// The room's buttons by level, in the game's own "Place": what a step, a dead body, a tap and a
// loose "Zone" or "death" prop do to the door and to Core's count. Every press comes the way the
// game makes it: through the button's trigger volume or through a tap on the screen.

#include <gtest/gtest.h>

#include <string>

#include "devices/ButtonTrigger.h"
#include "platform/anim/Animation.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

enum class Press { Step, Body, Tap, Zone, Death };

ButtonTrigger& mainButton(Room& room) { return *room.core()._btn; }
Vec3 onTheButton(Room& room) { return mainButton(room).transform().position() + Vec3(0.0f, 0.3f, 0.0f); }

/// The player is put just above the main button and lands on it.
void stepOn(Room& room) {
  placePlayer(room, onTheButton(room));
  room.run(0.1);
}

/// Back at the start, off every button.
void stepOff(Room& room) {
  placePlayer(room, room.core()._startPoint->transform().position());
  room.run(0.1);
}

/// A dead body made from the room's template falls onto the main button.
ObjectRef bodyOn(Room& room) {
  ObjectRef body = room.engine().instantiate(room.core()._playerPrefab);
  body->transform().setPosition(onTheButton(room) + Vec3(0.0f, 0.5f, 0.0f));
  room.core()._playerDead.push_back(body);
  room.run(0.5);
  return body;
}

/// A loose prop tagged `tag` ("Zone": the ball, the loose wall; "death": a spike) comes to rest
/// on the main button.
void propOn(Room& room, const char* tag) {
  ObjectRef prop = room.engine().createObject("Loose");
  prop->tag = tag;
  prop->transform().setPosition(onTheButton(room));
  prop->addComponent<Rigidbody>()->setIsKinematic(true);
  prop->addComponent<BoxCollider>();
  room.run(0.1);
}

/// A tap on the main button from 2.5 units south of it, the player standing still there.
void tapTheButton(Room& room) {
  const Vec3 target = mainButton(room).transform().position() + Vec3(0.0f, 0.1f, 0.0f);
  room.player()._firstPerson->setEnabled(false);
  placePlayer(room, target + Vec3(0.0f, -0.1f, -2.5f));
  room.frames(1);
  const Vec3 s = Camera::main(room.engine())->worldToScreenPoint(target);
  input(room).post(InputEvent::mouseButtonDown(MouseButton::Left, {s.x, s.y}));
  room.frames(1);
  input(room).post(InputEvent::mouseButtonUp(MouseButton::Left, {s.x, s.y}));
  room.frames(1);
}

/// "open" or "shut" (the door flag), then the clip the door played last.
std::string door(Room& room) {
  const AnimationClip* clip = room.core().doorClips().playingClip();
  return std::string(room.core()._doorOpen ? "open" : "shut") + " " + (clip ? clip->name : "none");
}

struct Outcome {
  std::string door;
  int count;
  bool capDown;
};

Outcome pressAt(int level, Press press) {
  Room room(atLevel(level));
  settle(room);
  ButtonTrigger& button = mainButton(room);
  const Vec3 rest = button._button->transform().localPosition();
  switch (press) {
    case Press::Step: stepOn(room); break;
    case Press::Body: bodyOn(room); break;
    case Press::Tap: tapTheButton(room); break;
    case Press::Zone: propOn(room, "Zone"); break;
    case Press::Death: propOn(room, "death"); break;
  }
  const bool down = button._button->transform().localPosition().y < rest.y - 0.03f;
  return {door(room), room.core()._count, down};
}

std::string describe(const Outcome& o) {
  return o.door + ", count " + std::to_string(o.count) + (o.capDown ? ", cap down" : ", cap up");
}

}  // namespace

TEST(ButtonRules, OnePressByLevel) {
  // What each kind of press does on its own, a moment later (before any 0.2 s reset).
  const char* const kOpened = "open DoorOpen";
  const char* const kShut = "shut none";
  struct Case {
    int level;
    Press press;
    Outcome expected;
  };
  const Case cases[] = {
      // Most levels: the step opens the door; a body or a tap does nothing; a loose prop presses it.
      {1, Press::Step, {kOpened, 0, true}},
      {1, Press::Body, {kShut, 0, false}},
      {1, Press::Tap, {kShut, 0, false}},
      {1, Press::Zone, {kOpened, 0, true}},
      {49, Press::Step, {kOpened, 0, true}},
      // Level 2 counts steps; the first only clicks and sinks the cap.
      {2, Press::Step, {kShut, 1, true}},
      // A step only marks the button held where the trick is elsewhere.
      {3, Press::Step, {kShut, 0, false}},
      {3, Press::Tap, {kOpened, 0, true}},
      {29, Press::Step, {kShut, 0, false}},
      {45, Press::Step, {kShut, 0, false}},
      {45, Press::Zone, {kOpened, 0, true}},
      {45, Press::Death, {kOpened, 0, true}},
      // Level 5 wants the body.
      {5, Press::Step, {kShut, 0, false}},
      {5, Press::Body, {kOpened, 0, true}},
      // Level 7 wants a drop from above 3.5 units; landing from 0.3 does nothing.
      {7, Press::Step, {kShut, 0, false}},
      // Level 8 opens the door at the start; the press shuts it for good, a spike's too.
      {8, Press::Step, {"open DoorClose", 0, true}},
      {8, Press::Death, {"open DoorClose", 0, true}},
      {8, Press::Body, {"shut DoorOpen", 0, false}},
      // Level 21 clicks and leaves the door to the hold timer.
      {21, Press::Step, {kShut, 0, true}},
      // The counted levels: each kind of press counts where the level says so.
      {33, Press::Step, {kShut, 1, true}},
      {33, Press::Body, {kShut, 0, false}},
      {33, Press::Tap, {kShut, 1, true}},
      {34, Press::Step, {kShut, 1, true}},
      {34, Press::Body, {kShut, 1, true}},
      {46, Press::Step, {kShut, 1, true}},
      {46, Press::Body, {kShut, 1, true}},
      {46, Press::Tap, {kShut, 1, true}},
      // Level 44: the red button first is out of order.
      {44, Press::Step, {kShut, 0, true}},
      {44, Press::Zone, {kOpened, 0, true}},
  };
  const char* const kNames[] = {"step", "body", "tap", "zone", "spike"};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + kNames[int(c.press)]);
    EXPECT_EQ(describe(pressAt(c.level, c.press)), describe(c.expected));
  }
}

namespace {

/// One thing done to the room in a sequence, then what the main button and the door show.
struct Step {
  enum Kind { On, Off, Body, OnOne, OnTwo, LastPoint } kind;
  const char* expected;  // as describe() writes it
};

void onButton(Room& room, const char* path) {
  placePlayer(room, room.engine().find(path)->transform().position() + Vec3(0.0f, 0.3f, 0.0f));
  room.run(0.3);
}

}  // namespace

TEST(ButtonRules, HoldsReleasesAndTheOrderOfPresses) {
  struct Case {
    const char* what;
    int level;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"level 2: leaving takes no step back; the third opens",
       2,
       {{Step::On, "shut none, count 1, cap down"},
        {Step::Off, "shut none, count 1, cap up"},
        {Step::On, "shut none, count 2, cap down"},
        {Step::Off, "shut none, count 2, cap up"},
        {Step::On, "open DoorOpen, count 2, cap down"}}},
      {"level 33: the step counts while it lasts",
       33,
       {{Step::On, "shut none, count 1, cap down"}, {Step::Off, "shut none, count 0, cap up"}}},
      {"level 46: the body holds the cap down and counts once; the player adds and takes back one",
       46,
       {{Step::Body, "shut none, count 1, cap down"},
        {Step::On, "shut none, count 2, cap down"},
        {Step::Off, "shut none, count 1, cap down"},
        {Step::On, "shut none, count 2, cap down"}}},
      {"level 34: a body on the button ignores the player's step, and nothing leaving releases it",
       34,
       {{Step::Body, "shut none, count 1, cap down"},
        {Step::On, "shut none, count 1, cap down"},
        {Step::Off, "shut none, count 1, cap down"}}},
      {"level 5: the body opens the door and keeps the button down",
       5,
       {{Step::Body, "open DoorOpen, count 0, cap down"},
        {Step::On, "open DoorOpen, count 0, cap down"},
        {Step::Off, "open DoorOpen, count 0, cap down"}}},
      {"level 49: the line before the door shuts it; only the button opens it again",
       49,
       {{Step::On, "open DoorOpen, count 0, cap down"},
        {Step::Off, "open DoorOpen, count 0, cap up"},
        {Step::LastPoint, "shut DoorClose, count 0, cap up"},
        {Step::Off, "shut DoorClose, count 0, cap up"},
        {Step::On, "open DoorOpen, count 0, cap down"}}},
      {"level 44: \"1\", \"2\", then the red button opens",
       44,
       {{Step::OnOne, "shut none, count 1, cap up"},
        {Step::Off, "shut none, count 1, cap up"},
        {Step::OnTwo, "shut none, count 2, cap up"},
        {Step::Off, "shut none, count 2, cap up"},
        {Step::On, "open DoorOpen, count 2, cap down"}}},
      {"level 44: \"1\", \"1\", \"2\", red: the second \"1\" starts again",
       44,
       {{Step::OnOne, "shut none, count 1, cap up"},
        {Step::Off, "shut none, count 1, cap up"},
        {Step::OnOne, "shut none, count 0, cap up"},
        {Step::Off, "shut none, count 0, cap up"},
        {Step::OnTwo, "shut none, count 0, cap up"},
        {Step::Off, "shut none, count 0, cap up"},
        {Step::On, "shut none, count 0, cap down"}}},
      {"level 44: \"2\" after \"1\", \"2\" starts again",
       44,
       {{Step::OnOne, "shut none, count 1, cap up"},
        {Step::Off, "shut none, count 1, cap up"},
        {Step::OnTwo, "shut none, count 2, cap up"},
        {Step::Off, "shut none, count 2, cap up"},
        {Step::OnTwo, "shut none, count 0, cap up"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Room room(atLevel(c.level));
    settle(room);
    ButtonTrigger& button = mainButton(room);
    const Vec3 rest = button._button->transform().localPosition();
    int n = 0;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::On: stepOn(room); break;
        case Step::Off: stepOff(room); break;
        case Step::Body: bodyOn(room); break;
        case Step::OnOne: onButton(room, "Props/1/Button"); break;
        case Step::OnTwo: onButton(room, "Props/2/Button"); break;
        case Step::LastPoint: onButton(room, "Exit/LastPoint"); break;
      }
      // Past every 0.2 s reset.
      room.run(0.3);
      const bool down = button._button->transform().localPosition().y < rest.y - 0.03f;
      EXPECT_EQ(describe({door(room), room.core()._count, down}), s.expected) << "after step " << ++n;
    }
  }
}
