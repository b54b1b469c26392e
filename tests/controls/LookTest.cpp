// Touch look in the game's own level scene: the look area measures the finger, the two drivers
// turn the player (yaw) and tilt the view (pitch), at the stored sensitivity.

#include <gtest/gtest.h>

#include <cmath>

#include "controls/ButtonPointer.h"
#include "controls/FpsCamera.h"
#include "controls/Fingers.h"
#include "overlay/PlayerUI.h"
#include "platform/object/Object.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using level_room::Room;

namespace {

/// The respawn's view pitch (degrees, down).
constexpr float kRespawnPitch = 23.185f;
/// A point of the look area that no control covers.
const glm::vec2 kLookPoint{640, 400};

/// An angle in degrees as a signed value in (-180, 180].
float signedDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

Transform& view(Room& room) { return room.player()._camera->transform(); }
float pitch(Room& room) { return signedDegrees(view(room).localEulerAngles().x); }
float yaw(Room& room) { return signedDegrees(room.player().transform().eulerAngles().y); }

/// Drags finger `id` from `from` by `by` pixels in `steps` moves, one a frame, then holds still.
void drag(Room& room, int id, glm::vec2 from, glm::vec2 by, int steps) {
  fingers::down(room, id, from);
  room.frames(1);
  for (int i = 1; i <= steps; ++i) {
    fingers::move(room, id, from + by * (float(i) / float(steps)));
    room.frames(1);
  }
  room.frames(2);
}

}  // namespace

TEST(ClampAngle, KeepsAnglesBetweenTheBoundsTheShortWayRoundAndBreaksTiesToMax) {
  struct Case {
    float value, min, max, expected;
  };
  const Case cases[] = {
      {10, -80, 80, 10},     {350, -80, 80, 350},   {-10, -80, 80, -10},  // inside: unchanged
      {100, -80, 80, 80},    {260, -80, 80, -80},   {-100, -80, 80, -80},  // outside: the nearer bound
      {440, -80, 80, 80},    {80, -80, 80, 80},     {-80, -80, 80, -80},   // wrapped; on a bound
      {180, -80, 80, 80},    {210, 0, 60, 60},                              // equally far: max
      {30, 0, 60, 30},       {70, 0, 60, 60},       {350, 0, 60, 0},       {0, 0, 60, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FpsCamera::ClampAngle(c.value, c.min, c.max), c.expected)
        << "ClampAngle(" << c.value << ", " << c.min << ", " << c.max << ")";
}

TEST(TouchLook, SensitivityIsThreeTenthsUnlessStoredAndAStoredValueReachesTheSlider) {
  FpsCamera::Sensitivity = 1.7f;  // left over from an earlier scene
  Room room;
  EXPECT_FLOAT_EQ(FpsCamera::Sensitivity, 0.3f);
  EXPECT_FLOAT_EQ(room.overlay()._sensivity->value(), 0.3f) << "the slider keeps its scene value";

  // Stored, then the level scene loaded afresh, as a restart does.
  room.engine().settings().setFloat("Sensivity", 0.8f);
  room.engine().destroy(room.core().gameObject());
  room.engine().loadScene("Place");
  room.frames(3);
  EXPECT_FLOAT_EQ(FpsCamera::Sensitivity, 0.8f);
  EXPECT_FLOAT_EQ(room.overlay()._sensivity->value(), 0.8f);
  room.run(0.3);
  const float before = yaw(room);
  drag(room, 0, kLookPoint, {10, 0}, 2);
  EXPECT_NEAR(yaw(room) - before, 8.0f, 1e-3f) << "10 px at 0.8 degrees a pixel";
  fingers::up(room, 0);
  room.frames(1);
}

TEST(TouchLook, TenPixelsTurnThreeDegreesAndAStillFingerStopsTheView) {
  for (int steps : {1, 5}) {
    SCOPED_TRACE(std::to_string(steps) + " moves");
    Room room;
    room.run(0.3);
    ASSERT_NEAR(pitch(room), kRespawnPitch, 1e-3f);
    ButtonPointer& area = *room.core()._btnPointer;
    drag(room, 0, kLookPoint, {10, 0}, steps);
    EXPECT_TRUE(area.pressed);
    EXPECT_EQ(area.touchDist, Vec2(0.0f)) << "held still";
    EXPECT_NEAR(FpsCamera::lookHor, 3.0f, 1e-4f);
    EXPECT_NEAR(yaw(room), 3.0f, 1e-3f);
    room.frames(10);
    EXPECT_NEAR(yaw(room), 3.0f, 1e-3f) << "a still finger turns nothing";

    // Up tilts the view up (a smaller pitch).
    for (int i = 1; i <= steps; ++i) {
      fingers::move(room, 0, kLookPoint + glm::vec2(10, 20.0f * float(i) / float(steps)));
      room.frames(1);
    }
    room.frames(2);
    EXPECT_NEAR(pitch(room), kRespawnPitch - 6.0f, 1e-3f);
    EXPECT_NEAR(yaw(room), 3.0f, 1e-3f);
    fingers::up(room, 0);
    room.frames(2);
    EXPECT_FALSE(area.pressed);
    EXPECT_TRUE(area.fingerOldPosition.empty());
  }
}

TEST(TouchLook, ThirdPersonOrbitsTheViewBetweenLevelAndSixtyDegreesAndLeavesTheHeading) {
  Room room;
  room.run(0.3);
  room.overlay()._cameraThird = true;
  // From a level view, turning about its own up axis is turning about the world's.
  view(room).setLocalRotation(Quat(1, 0, 0, 0));
  const float heading = yaw(room);
  const float lookHor = FpsCamera::lookHor;

  drag(room, 0, kLookPoint, {100, 0}, 4);
  EXPECT_NEAR(signedDegrees(view(room).localEulerAngles().y), 30.0f, 1e-2f) << "the view orbits";
  EXPECT_NEAR(yaw(room), heading, 1e-4f) << "the body keeps its heading";
  EXPECT_FLOAT_EQ(FpsCamera::lookHor, lookHor);

  // Far down and far up: the orbit's pitch stops at 60 and at level.
  for (int i = 1; i <= 4; ++i) {
    fingers::move(room, 0, kLookPoint + glm::vec2(100, -150.0f * float(i)));
    room.frames(1);
  }
  room.frames(2);
  EXPECT_NEAR(pitch(room), 60.0f, 1e-3f);
  for (int i = 1; i <= 8; ++i) {
    fingers::move(room, 0, kLookPoint + glm::vec2(100, -600.0f + 120.0f * float(i)));
    room.frames(1);
  }
  room.frames(2);
  EXPECT_NEAR(pitch(room), 0.0f, 1e-3f);
  EXPECT_NEAR(signedDegrees(view(room).localEulerAngles().z), 0.0f, 1e-3f) << "no roll";
  fingers::up(room, 0);
  room.frames(1);
}

TEST(TouchLook, TheViewSwitchKeepsTheViewsOwnPitchInBothModesAndBack) {
  Room room;
  room.run(0.3);
  Transform& head = room.player().player_setup_head->transform();
  ASSERT_NEAR(signedDegrees(view(room).eulerAngles().x), kRespawnPitch, 1e-3f);

  // Third person tilts the head; the view keeps its own pitch under it, frame after frame.
  room.overlay().CameraThird();
  room.frames(30);
  const float headTilt = signedDegrees(head.localEulerAngles().x);
  ASSERT_GT(headTilt, 1.0f);
  EXPECT_NEAR(pitch(room), kRespawnPitch, 1e-3f);
  EXPECT_NEAR(signedDegrees(view(room).eulerAngles().x), kRespawnPitch + headTilt, 1e-2f)
      << "the head's tilt counted once";

  // A drag in third person still orbits within its bounds of the view's own pitch.
  drag(room, 0, kLookPoint, {0, -60}, 3);
  EXPECT_NEAR(pitch(room), kRespawnPitch + 18.0f, 1e-2f);
  fingers::up(room, 0);
  room.frames(30);
  EXPECT_NEAR(pitch(room), kRespawnPitch + 18.0f, 1e-2f) << "still once the finger is up";

  // Back in first person the head is level and the view's pitch is the world pitch again.
  room.overlay().CameraThird();
  room.frames(30);
  EXPECT_NEAR(signedDegrees(head.localEulerAngles().x), 0.0f, 1e-3f);
  EXPECT_NEAR(signedDegrees(view(room).eulerAngles().x), pitch(room), 1e-2f);
  drag(room, 1, kLookPoint, {0, 20}, 2);
  EXPECT_NEAR(pitch(room), kRespawnPitch + 18.0f - 6.0f, 1e-2f) << "first-person look works";
  fingers::up(room, 1);
  room.frames(1);
}

TEST(TouchLook, PressingASecondAreaMakesItTheSourceOfBothDrivers) {
  Room room;
  room.run(0.3);
  Core& core = room.core();
  Ref<ButtonPointer> first = core._btnPointer;
  ASSERT_TRUE(first);

  // A second area over the middle of the screen, above the first.
  ObjectRef second = room.engine().createObject("Look2", first->gameObject()->transform().parent());
  auto rect = second->addComponent<RectTransform>();
  rect->setAnchorMin({0.4f, 0.3f});
  rect->setAnchorMax({0.6f, 0.7f});
  rect->setSizeDelta({0, 0});
  second->addComponent<UiImage>()->color = Color(0.0f);
  Ref<ButtonPointer> area = second->addComponent<ButtonPointer>();
  room.frames(1);

  drag(room, 0, kLookPoint, {20, 0}, 2);
  EXPECT_TRUE(core._btnPointer == area);
  EXPECT_TRUE(core._player->getComponent<FpsCamera>()->fixedtouch == area);
  EXPECT_TRUE(room.player()._camera->getComponent<FpsCamera>()->fixedtouch == area);
  EXPECT_FALSE(first->pressed);
  EXPECT_NEAR(yaw(room), 6.0f, 1e-3f) << "the new area turns the view";
  fingers::up(room, 0);
  room.frames(1);

  // The first area still measures its own finger, but the drivers no longer read it.
  drag(room, 1, {300, 500}, {20, 0}, 2);
  EXPECT_TRUE(core._btnPointer == first) << "until it is pressed again";
  fingers::up(room, 1);
  room.frames(1);
}
