// Taps in the game's own room: a press casts a ray from the main camera through the pointer, and
// the tag of what it hits decides: buttons, the door, the keypad, the coin. Presses are gated to
// one per 0.2 s and every hit is logged by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devices/ButtonTrigger.h"
#include "platform/anim/Animation.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

/// In front of the door of the exit, facing it.
const Vec3 kBeforeTheDoor{-3.0f, 0.0f, 8.75f};
const Vec3 kDoorCentre{-3.0f, 1.4f, 11.25f};

Vec2 screenPoint(Room& room, Vec3 world) {
  const Vec3 s = Camera::main(room.engine())->worldToScreenPoint(world);
  EXPECT_GT(s.z, 0.0f) << "in front of the camera";
  return {s.x, s.y};
}

/// The left button goes down over `world` for this frame; it is let go in the next one.
void press(Room& room, Vec3 world) {
  const Vec2 at = screenPoint(room, world);
  input(room).post(InputEvent::mouseButtonDown(MouseButton::Left, at));
  room.frames(1);
  input(room).post(InputEvent::mouseButtonUp(MouseButton::Left, at));
}

void tap(Room& room, Vec3 world) {
  press(room, world);
  room.frames(1);
}

/// The player stands at `at` facing north and stays there: the movement controller is off, so the
/// distances a tap measures are exactly the ones set here. The camera catches up in one frame.
void standStill(Room& room, Vec3 at) {
  room.player()._firstPerson->setEnabled(false);
  placePlayer(room, at);
  room.frames(1);
}

bool logged(const std::string& name) {
  const std::vector<std::string> lines = recentLogLines();
  return std::find(lines.begin(), lines.end(), name) != lines.end();
}

}  // namespace

TEST(Taps, APressCountsOnlyMoreThan0Point2SecondsAfterTheLastCountedOne) {
  Room room(atLevel(11));
  // The scene is three frames old: a press now is inside its first 0.2 s.
  tap(room, kDoorCentre);
  EXPECT_EQ(room.core()._count, 0) << "a press in the first 0.2 s of the scene";
  EXPECT_FALSE(logged("Door")) << "an ignored press casts no ray";
  settle(room);
  standStill(room, kBeforeTheDoor);

  // Frames after the counted press: 9 frames is 0.15 s, 12 frames exactly 0.2 s.
  struct Press {
    int frame;
    int knocks;
  };
  const Press presses[] = {{0, 1}, {9, 1}, {12, 1}, {14, 2}};
  int frame = 0;
  for (const Press& p : presses) {
    room.frames(p.frame - frame);
    press(room, kDoorCentre);
    frame = p.frame + 1;
    EXPECT_EQ(room.core()._count, p.knocks) << "press at frame " << p.frame;
  }
  EXPECT_TRUE(logged("Door"));
  EXPECT_FALSE(room.core()._doorOpen);

  // The third knock opens the door; one on the still visible part of the sliding leaf counts on.
  room.run(0.25);
  tap(room, kDoorCentre);
  EXPECT_EQ(room.core()._count, 3);
  EXPECT_TRUE(room.core()._doorOpen);
  room.run(0.25);
  tap(room, kDoorCentre + Vec3(-0.4f, 0.0f, 0.0f));
  EXPECT_EQ(room.core()._count, 4) << "knocks after the opening still count";
  EXPECT_TRUE(room.core()._doorOpen);
}

TEST(Taps, TheCoinAnswersFromLessThan3UnitsWhileTheDoorIsShutAndThePlayerAlive) {
  struct Case {
    const char* name;
    float distance;
    bool doorOpen, dead;
    bool opens;
  };
  const Case cases[] = {
      {"exactly 3 units", 3.0f, false, false, false},
      {"2.99 units", 2.99f, false, false, true},
      {"2.99 units, door already open", 2.99f, true, false, false},
      {"2.99 units, dead", 2.99f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(atLevel(31));
    settle(room);
    Core& core = room.core();
    Object& lever = *core._lever;
    ASSERT_EQ(lever.tag, "coin");
    const Vec3 coin = lever.transform().position();
    const Vec3 at{coin.x, coin.y, coin.z - c.distance};
    // The distance the tap measures: 3 exactly, or just under.
    if (c.distance == 3.0f) {
      ASSERT_EQ(glm::distance(coin, at), 3.0f);
    } else {
      ASSERT_LT(glm::distance(coin, at), 3.0f);
    }
    standStill(room, at);
    core._doorOpen = c.doorOpen;
    room.player()._dead = c.dead;
    platform::clearRecentLog();

    tap(room, coin + Vec3(0.0f, 0.7f, 0.0f));
    EXPECT_TRUE(logged(lever.name)) << "every hit is logged";
    EXPECT_EQ(core._doorOpen, c.opens || c.doorOpen);
    EXPECT_EQ(lever.getComponent<Animation>()->isPlaying(), c.opens) << "the coin's clip";
    EXPECT_EQ(core.doorClips().isPlaying(), c.opens) << "the door's clip";
  }
}

TEST(Taps, ButtonsPressByLevelTheMainOneOnLevel3AndCountOn33And46) {
  enum class Effect { MainClicked, Counted, Nothing };
  struct Case {
    int level;
    bool tappedHeld;  // something stands on the tapped button
    Effect effect;
  };
  const Case cases[] = {{3, false, Effect::MainClicked}, {33, false, Effect::Counted}, {33, true, Effect::Nothing},
                        {34, false, Effect::Counted},    {46, true, Effect::Counted},   {1, false, Effect::Nothing}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.tappedHeld ? ", button held" : ""));
    Room room(atLevel(c.level));
    settle(room);
    Core& core = room.core();
    // Button 2 stands on the door ledge; shown here whatever the level's own layout.
    core._btn2->setActive(true);
    ButtonTrigger& tapped = *core._btn2->getComponentInChildren<ButtonTrigger>();
    ButtonTrigger& main = *core._btn;
    tapped._enter = c.tappedHeld;
    const Vec3 target = tapped.transform().position() + Vec3(0.0f, 0.1f, 0.0f);
    standStill(room, target + Vec3(0.0f, -0.1f, -2.5f));
    const Vec3 mainCap = main._button->transform().localPosition();
    const Vec3 tappedCap = tapped._button->transform().localPosition();
    platform::clearRecentLog();

    tap(room, target);
    EXPECT_TRUE(logged(tapped.object().name));
    const Vec3 down{0.0f, -0.04f, 0.0f};
    switch (c.effect) {
      case Effect::MainClicked:
        EXPECT_TRUE(core._doorOpen) << "the main button opened the door";
        EXPECT_EQ(main._button->transform().localPosition(), mainCap + down);
        EXPECT_EQ(tapped._button->transform().localPosition(), tappedCap) << "not the tapped one";
        break;
      case Effect::Counted:
        EXPECT_EQ(core._count, 1);
        EXPECT_FALSE(core._doorOpen);
        EXPECT_EQ(main._button->transform().localPosition(), mainCap);
        break;
      case Effect::Nothing:
        EXPECT_EQ(core._count, 0);
        EXPECT_FALSE(core._doorOpen);
        EXPECT_EQ(tapped._button->transform().localPosition(), tappedCap);
        EXPECT_EQ(main._button->transform().localPosition(), mainCap);
        break;
    }
    // A counted tap is taken back 0.2 s later and the cap comes up, unless something stands on
    // the button: then both wait for it to be left.
    room.run(0.25);
    if (c.tappedHeld) {
      EXPECT_EQ(core._count, c.effect == Effect::Counted ? 1 : 0);
    } else {
      EXPECT_EQ(core._count, 0);
      EXPECT_EQ(tapped._button->transform().localPosition(), tappedCap);
    }
  }
}

TEST(Taps, TheKeypadOpensItsPanelOnEveryLevel) {
  for (int level : {29, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room(atLevel(level));
    settle(room);
    Core& core = room.core();
    core._keypadObj->setActive(true);
    const Vec3 keypad = core._keypadObj->transform().position();
    standStill(room, {keypad.x, 0.0f, keypad.z - 2.5f});
    ASSERT_FALSE(core._keypad->activeSelf());
    tap(room, keypad);
    EXPECT_TRUE(core._keypad->activeSelf());
    EXPECT_TRUE(logged(core._keypadObj->name));
  }
}
