// The second stick family on an overlay canvas of the 1280x720 test screen: dead zone, rim, axis
// restriction, snapping, the floating variants' base, and the handle range kept non-negative.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls/FloatingJoysticks.h"
#include "controls/StickKit.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;

using stick_kit::Stick;

namespace {

// Presses and drags sticks by pixel offsets from the screen's centre and compares the direction
// they report, and where the knob ends up, with values worked out by hand. Most tests build a
// fresh stick kit, whose base has a radius of 100 pixels or 150 canvas units, so one drag gives
// two scales: a fraction of the radius for the direction, canvas units for the knob. The last test
// puts a stick into a real level room instead, because it needs the level's own stick picture.
// Angles run clockwise from straight up, so 90 is right and -135 is down and left.
Vec2 at(float degreesRightOfUp, float length) {
  const float a = glm::radians(degreesRightOfUp);
  return {std::sin(a) * length, std::cos(a) * length};
}

}  // namespace

TEST(StickFamily, DeadZoneRimAndAxisRestriction) {
  struct Case {
    const char* name;
    float deadZone;
    int axis;
    Vec2 drag;      // pixels from the centre (radius 100)
    Vec2 value;     // expected Direction
    Vec2 knob;      // expected knob position, canvas units (radius 150)
  };
  // A drag of (30, 40) is 50 pixels long, half the radius, and gives (0.3, 0.4) without rescaling
  // for the dead zone; times 150 units the knob sits at (45, 60). (300, 400) is five radii long
  // and is cut to length 1, while 15 pixels is 0.15 and stays under the dead zone of 0.2.
  const Case cases[] = {
      {"inside the dead zone", 0.2f, 0, {15, 0}, {0, 0}, {0, 0}},
      {"past the dead zone: raw", 0.2f, 0, {30, 40}, {0.3f, 0.4f}, {45, 60}},
      {"beyond the rim: a unit vector", 0.2f, 0, {300, 400}, {0.6f, 0.8f}, {90, 120}},
      {"horizontal only", 0, 1, {30, 40}, {0.3f, 0}, {45, 0}},
      {"vertical only", 0, 2, {30, 40}, {0, 0.4f}, {0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stick<FixedJoystick> s;
    s.stick->deadZone = c.deadZone;
    s.stick->axisOptions = c.axis;
    s.press(c.drag);
    EXPECT_NEAR(s.stick->Horizontal(), c.value.x, 1e-4f);
    EXPECT_NEAR(s.stick->Vertical(), c.value.y, 1e-4f);
    EXPECT_NEAR(s.knob().x, c.knob.x, 1e-2f);
    EXPECT_NEAR(s.knob().y, c.knob.y, 1e-2f);
    s.release();
    EXPECT_EQ(s.stick->Direction(), Vec2(0.0f));
    EXPECT_EQ(s.knob(), Vec2(0.0f));
  }
}

TEST(StickFamily, SnappingGivesTheEightMainDirections) {
  struct Case {
    float degreesRightOfUp;
    Vec2 snapped;
  };
  const Case cases[] = {{30, {1, 1}}, {10, {0, 1}}, {80, {1, 0}}, {-135, {-1, -1}}, {180, {0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degreesRightOfUp);
    Stick<FixedJoystick> s;
    s.stick->snapX = s.stick->snapY = true;
    // Half the radius is enough for full output: 30 degrees gives a raw (0.25, 0.43), which snaps
    // to (1, 1). A snapped diagonal is therefore longer than a unit vector.
    s.press(at(c.degreesRightOfUp, 50));
    EXPECT_EQ(s.stick->Direction(), c.snapped);
  }
  // Restricted to one axis, snapping keeps only the sign.
  Stick<FixedJoystick> s;
  s.stick->axisOptions = int(AxisOptions::Horizontal);
  s.stick->snapX = true;
  // The drag is mostly upward, yet the 70 is dropped and the raw -0.2 across becomes a full -1.
  s.press({-20, 70});
  EXPECT_EQ(s.stick->Direction(), Vec2(-1, 0));
}

TEST(StickFamily, AFloatingBaseShowsWhereTheFingerLandsAndHidesWhenItLifts) {
  Stick<FloatingJoystick2> s;
  EXPECT_FALSE(s.base->gameObject()->activeSelf()) << "hidden from the start";
  // The offset is from the screen's centre at (640, 360), which puts the finger at (340, 260).
  s.press({-300, -100});
  EXPECT_TRUE(s.base->gameObject()->activeSelf());
  EXPECT_NEAR(s.base->transform().position().x, 340, 0.5f) << "the base's centre under the finger";
  EXPECT_NEAR(s.base->transform().position().y, 260, 0.5f);
  EXPECT_EQ(s.stick->Direction(), Vec2(0.0f)) << "a press is the centre";
  // This is 50 pixels right of the landing point, so half the radius. Measured from the screen's
  // centre it would point left instead.
  s.drag({-250, -100});
  EXPECT_NEAR(s.stick->Horizontal(), 0.5f, 1e-4f);
  s.release();
  EXPECT_FALSE(s.base->gameObject()->activeSelf());
  EXPECT_EQ(s.stick->Direction(), Vec2(0.0f));
}

TEST(StickFamily, ANegativeRangeOrDeadZoneActsAsItsSize) {
  Stick<FixedJoystick> s;
  s.stick->SetHandleRange(-0.5f);
  s.stick->SetDeadZone(-0.1f);
  EXPECT_FLOAT_EQ(s.stick->HandleRange(), 0.5f);
  EXPECT_FLOAT_EQ(s.stick->DeadZone(), 0.1f);
  // 60 pixels is 0.6, past the dead zone of 0.1. A range that kept its minus sign would send the
  // knob to -45, away from the finger.
  s.press({60, 0});
  EXPECT_NEAR(s.knob().x, 45.0f, 1e-2f) << "0.6 of the 150-unit radius, at half travel";
}

TEST(StickFamily, TheLevelsFloatingStickHidesTheStickPictureWhileHeld) {
  level_room::Room room;
  ObjectRef area = room.engine().createObject("FloatArea", room.engine().find("Player UI"));
  area->addComponent<RectTransform>()->setSizeDelta({600, 600});
  ObjectRef bg = room.engine().createObject("Base", area);
  bg->addComponent<RectTransform>()->setSizeDelta({300, 300});
  ObjectRef knob = room.engine().createObject("Knob", bg);
  knob->addComponent<RectTransform>();
  Ref<FloatingJoystick> stick = area->addComponent<FloatingJoystick>();
  stick->background = bg->getComponent<RectTransform>();
  stick->handle = knob->getComponent<RectTransform>();
  room.frames(1);
  ObjectRef picture = Core::I->_joystickImage;
  // The picture has to be showing beforehand, or finding it hidden after the press would prove
  // nothing.
  ASSERT_TRUE(picture->activeSelf());
  PointerEvent e;
  e.position = {600, 300};
  stick->onPointerDown(e);
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_TRUE(bg->activeSelf());
  stick->onPointerUp(e);
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_FALSE(bg->activeSelf());
}
