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
