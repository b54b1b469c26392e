// The controller bridge and the on-screen buttons in the game's own level scene, where the level
// rules are easier to pin down from code than from a script.

#include <gtest/gtest.h>

#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualButton.h"
#include "overlay/PlayerUI.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using level_room::Room;

namespace {

UICanvasControllerInput& bridge(Room& room) { return *room.core()._playerUI->getComponent<UICanvasControllerInput>(); }
PelmoraInputs& inputs(Room& room) { return *room.player()._inputs; }

}  // namespace

TEST(Bridge, SprintCheckFeedsOneZeroMoveThroughTheLevelRules) {
  struct Case {
    int level, count;
    /// `move` one frame after the request, and 1.1 s later.
    Vec2 atOnce, later;
  };
  const Vec2 walking{0.3f, 0.9f}, still{0.0f};
  const Case cases[] = {
      {1, 0, still, still},
      {19, 0, walking, still},  // a second late
      {26, 0, still, still},    // a zero move on red does not kill
      {41, 0, still, still},    // frozen: forced to zero anyway
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Room room;
    room.enter(c.level);
    room.run(0.3);
    // The input state is what is measured here; the player stays where it is.
    room.player()._firstPerson->setEnabled(false);
    room.core()._count = c.count;
    room.core()._time = 0;
    inputs(room).move = walking;
    bridge(room).sprintCheck = true;
    room.frames(1);
    EXPECT_FALSE(bridge(room).sprintCheck) << "one request, one zero move";
    EXPECT_EQ(inputs(room).move, c.atOnce);
    EXPECT_FALSE(room.player()._dead);
    room.core()._time = 0;
    room.run(1.1);
    EXPECT_EQ(inputs(room).move, c.later);
    EXPECT_FALSE(room.player()._dead);
  }
}

void key(Room& room, bool down) {
  room.engine().system<Input>()->post(down ? InputEvent::keyDown(Key::W) : InputEvent::keyUp(Key::W));
}

/// Level 19 with W held long enough for its late walk to have arrived.
void walkingLateOn19(Room& room) {
  room.enter(19);
  room.run(0.3);
  key(room, true);
  room.run(1.5);
  ASSERT_EQ(inputs(room).move, Vec2(0.0f, 1.0f));
}

TEST(Bridge, Level19KeepsItsSecondLateWithinTheLevel) {
  Room room;
  room.enter(19);
  room.run(0.3);
  // A restart in place is a setup too; what is given after it is still a second late.
  room.enter(19);
  key(room, true);
  room.run(0.5);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f));
  room.run(0.6);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f, 1.0f));
  key(room, false);
  room.run(0.9);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f, 1.0f)) << "the stop comes a second late too";
  room.run(0.2);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f));
  bridge(room).VirtualJumpInput(true);
  room.run(0.9);
  EXPECT_FALSE(inputs(room).jump);
  room.run(0.2);
  EXPECT_TRUE(inputs(room).jump);
}

TEST(Bridge, AKeyHeldAcrossTheFinishOf19DoesNotWalkThePlayerIn20) {
  Room room;
  walkingLateOn19(room);
  room.player().Finish();
  ASSERT_EQ(room.core()._currentLevel, 20);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f)) << "the walk of 19 stops at the setup";
  key(room, false);
  room.frames(1);
  const Vec3 start = room.player().transform().position();
  room.run(1.2);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f)) << "the late walk of 19 arrived in 20";
  const Vec3 now = room.player().transform().position();
  EXPECT_LT(glm::length(Vec2(now.x - start.x, now.z - start.z)), 0.01f);
}

TEST(Bridge, AReleaseDelayedFromBeforeASetupDoesNotArriveInTheNewLevel) {
  for (int next : {19, 20}) {
    SCOPED_TRACE("setup of level " + std::to_string(next));
    Room room;
    walkingLateOn19(room);
    bridge(room).VirtualJumpInput(true);
    room.run(1.1);
    ASSERT_TRUE(inputs(room).jump);
    // Both let go half a second before the setup; their late releases are still on the way.
    key(room, false);
    bridge(room).VirtualJumpInput(false);
    room.run(0.5);
    if (next == 19) room.enter(19);
    else room.player().Finish();
    ASSERT_EQ(room.core()._currentLevel, next);
    // The new level's own input, given straight to the state so that only a late one changes it.
    const Vec2 held{0.4f, 0.6f};
    inputs(room).move = held;
    inputs(room).JumpInput(true);
    room.run(0.8);
    EXPECT_EQ(inputs(room).move, held) << "the stop of before the setup arrived";
    EXPECT_TRUE(inputs(room).jump) << "the jump release of before the setup arrived";
  }
}

TEST(Bridge, AKeyHeldWhen19StartsDoesNotCarryItsWalkIn) {
  Room room;
  room.enter(18);
  room.run(0.3);
  key(room, true);
  room.run(0.3);
  ASSERT_EQ(inputs(room).move, Vec2(0.0f, 1.0f));
  room.player().Finish();
  ASSERT_EQ(room.core()._currentLevel, 19);
  key(room, false);
  room.frames(1);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f)) << "the walk of 18 goes on until its late stop";
  room.run(1.2);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f));
}

TEST(Bridge, WithoutAnInputStateTheFrameStepDoesNothing) {
  Room room;
  room.run(0.3);
  bridge(room).pelmoraInputs = nullptr;
  clearRecentLog();
  room.engine().system<Input>()->post(InputEvent::keyDown(Key::W));
  room.frames(3);
  EXPECT_EQ(inputs(room).move, Vec2(0.0f));
  EXPECT_TRUE(recentLogLines().empty()) << recentLogLines().front();
}

TEST(Bridge, LookAndSprintApplyAtOnceOnEveryLevel) {
  for (int level : {19, 26, 41}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room;
    room.enter(level);
    room.run(0.3);
    room.core()._count = 0;
    bridge(room).VirtualLookInput({0.25f, -0.5f});
    bridge(room).VirtualSprintInput(true);
    EXPECT_EQ(inputs(room).look, Vec2(0.25f, -0.5f));
    EXPECT_TRUE(inputs(room).sprint);
    EXPECT_FALSE(room.player()._dead);
  }
}

TEST(VirtualButton, JumpFalseDimsThePictureForGoodAndReleases) {
  Room room;
  room.run(0.3);
  UIVirtualButton& jump = *room.engine().find("Player UI/Controls/Jump")->getComponent<UIVirtualButton>();
  const Color before = jump._btn->color;
  jump.JumpBtn();
  EXPECT_TRUE(inputs(room).jump);
  jump.JumpFalseInvoke();
  EXPECT_FALSE(inputs(room).jump);
  EXPECT_EQ(jump._btn->color, before) << "a plain release leaves the picture";
  jump.JumpBtn();
  jump.JumpFalse();
  EXPECT_FALSE(inputs(room).jump);
  EXPECT_EQ(jump._btn->color, Color(0.72f, 0.72f, 0.72f, 1.0f));
  jump.JumpBtn();
  EXPECT_EQ(jump._btn->color, Color(0.72f, 0.72f, 0.72f, 1.0f)) << "nothing restores it";
}
