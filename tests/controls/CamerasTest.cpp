// The auxiliary cameras: the zoom slider's speed bands, the stick-turned camera that keeps its
// angles on release, the free-look camera's boost and toggle, and the tilt that needs both axes.

#include <gtest/gtest.h>

#include "controls/CameraScript.h"
#include "controls/FloatingJoysticks.h"
#include "controls/FreelookCamera.h"
#include "controls/StickKit.h"
#include "controls/rotateCamera.h"
#include "controls/sliderZoom.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using stick_kit::Stick;

TEST(SliderZoom, EachZoomBandSetsTheTurnSpeedAndTheBoundsBelongToTheLowerBand) {
  struct Case {
    float zoom, speed;
  };
  // A zoom of exactly 50, 40 or 30 gets the speed of the band below it, so 50 gives 1 where 55
  // gives 2. 70 lies above the bands, and the 7 passed as the second argument comes back as it is.
  const Case cases[] = {{60, 2}, {55, 2}, {50, 1}, {45, 1}, {40, 0.8f}, {35, 0.8f}, {30, 0.4f}, {20, 0.4f}, {70, 7}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(sliderZoom::speedFor(c.zoom, 7), c.speed) << c.zoom;

  Stick<FixedJoystick> s;
  ObjectRef camera = s.engine->createObject("Camera");
  auto lens = camera->addComponent<Camera>();
  auto zoom = camera->addComponent<sliderZoom>();
  // 45 lies in the band of speed 1. The speed lands in a static member of CameraScript, so it can
  // be read although this test adds no such component.
  zoom->sliderZoomInOut(45);
  s.engine->frame(1.0 / 60);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 45);
  EXPECT_FLOAT_EQ(CameraScript::speed, 1);
}

TEST(CameraScript, TheStickTurnsTheCameraAndItKeepsItsAnglesOnRelease) {
  Stick<FixedJoystick> s;
  ObjectRef camera = s.engine->createObject("Camera");
  auto turn = s.engine->createObject("Turner")->addComponent<CameraScript>();
  turn->variableJoystick = s.stick;
  turn->cam = camera;
  s.engine->frame(0.02, 0);  // start
  s.press({100, 0});          // full right
  // The second argument counts the fixed steps run in the frame: two steps at 3 degrees each make
  // the 6 expected below.
  s.engine->frame(0.04, 2);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 6.0f, 1e-3f) << "3 degrees a step";
  s.release();
  s.engine->frame(0.04, 2);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 6.0f, 1e-3f) << "kept on release";
  s.press({0, 100});  // full up tilts up: a smaller pitch
  // One step up takes the pitch from 0 to -3 degrees, which the Euler angles report as 357.
  s.engine->frame(0.02, 1);
  EXPECT_NEAR(camera->transform().eulerAngles().x, 357.0f, 1e-2f);
}

TEST(RotateCamera, TiltsOnlyWhileBothAxesReadSoAOneAxisStickStaysLevel) {
  for (int axis : {int(AxisOptions::Both), int(AxisOptions::Horizontal)}) {
    SCOPED_TRACE(axis);
    Stick<FixedJoystick> s;
    s.stick->axisOptions = axis;
    ObjectRef camera = s.engine->createObject("Camera");
    auto tilt = s.engine->createObject("Tilt")->addComponent<rotateCamera>();
    tilt->cam = camera;
    tilt->variableJoystick = s.stick;
    tilt->rotSpeed = 40;
    // Half deflection on both axes. The tilt is an angle and not a rate: 0.5 * 40 gives 20 degrees
    // after a single short frame. With the horizontal option the vertical axis reads zero, so the
    // same press leaves the camera level.
    s.press({50, 50});
    s.engine->frame(1.0 / 60);
    const float expected = axis == int(AxisOptions::Both) ? 20.0f : 0.0f;
    EXPECT_NEAR(camera->transform().eulerAngles().x, expected, 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 0.0f, 1e-3f);
  }
}

TEST(FreelookCamera, FliesWithTheMoveInputBoostsOnlyWhenAllowedAndTogglesOnT) {
  level_room::Room room;
  ObjectRef camera = room.engine().createObject("Freelook");
  auto look = camera->addComponent<FreelookCamera>();
  room.frames(1);
  Input& input = *room.engine().system<Input>();
  Core::I->_playerControl->_inputs->move = {0, 1};
  // Sixty frames make one second. The tolerance of 0.2 leaves room for one frame's travel, 10 / 60
  // or about 0.17 units.
  room.frames(60);
  EXPECT_NEAR(camera->transform().position().z, 10.0f, 0.2f) << "10 units a second forward";

  input.post(InputEvent::keyDown(Key::LeftShift));
  room.frames(1);
  EXPECT_FLOAT_EQ(look->currentSpeed(), 20);
  look->EnableBoostSpeed = false;
  EXPECT_FLOAT_EQ(look->currentSpeed(), 10) << "the key held, boosting off";

  input.post(InputEvent::keyDown(Key::T));
  room.frames(1);
  EXPECT_TRUE(look->IsEnabled) << "on the release, not the press";
  input.post(InputEvent::keyUp(Key::T));
  room.frames(1);
  EXPECT_FALSE(look->IsEnabled);
  // The move input is still {0, 1} here, so a camera that stays put shows that the toggle stopped
  // it, not a lack of input.
  const Vec3 stopped = camera->transform().position();
  room.frames(10);
  EXPECT_EQ(camera->transform().position(), stopped);
  // IsEnabled is separate from the component's own enabled state: T cleared the first and left the
  // second on, so the component has to go off and on again to set the flag.
  look->setEnabled(false);
  look->setEnabled(true);
  EXPECT_TRUE(look->IsEnabled) << "enabling the component turns free flight on";
  Core::I->_playerControl->_inputs->move = {0, 0};
}
