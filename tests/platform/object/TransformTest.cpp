/*
 * Checks the rotation conventions and the transform hierarchy. Angles are in degrees, forward is
 * +z, up is +y, and roll is applied first, then pitch, then yaw. The first tests convert angles to
 * quaternions and back; the others move, turn and reparent objects in an engine and compare world
 * with local values.
 */
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "support/Recorder.h"

using namespace platform;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Forward and up together pin down the whole rotation; forward alone would miss any roll.
struct EulerCase {
  const char* what;
  Vec3 euler;
  Vec3 forward;
  Vec3 up;
};

}  // namespace

TEST(Euler, DirectionsFollowTheAxesAndOrder) {
  // Both the sine and the cosine of 45 degrees. For pitch 45 and yaw 90, the pitch takes forward
  // to (0, -h, h), then the yaw turns its z part to +x, giving (h, -h, 0).
  const float h = std::sqrt(0.5f);
  const EulerCase cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"positive pitch looks down", {30, 0, 0}, {0, -0.5f, std::sqrt(0.75f)}, {0, std::sqrt(0.75f), 0.5f}},
      {"positive yaw turns right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {"negative yaw turns left", {0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
      {"roll leaves forward alone", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      // z then x then y: the pitch happens in the yawed frame, the roll before the pitch.
      {"pitch then yaw", {45, 90, 0}, {h, -h, 0}, {h, h, 0}},
      {"roll then pitch", {90, 0, 90}, {0, -1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Quat q = eulerToQuat(c.euler);
    expectNear(q * kForward, c.forward);
    expectNear(q * kUp, c.up);
  }
}

TEST(Euler, AnglesReadBackInZeroTo360) {
  const Vec3 cases[][2] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 450, -10}, {0, 90, 350}},
      {{80, 200, 5}, {80, 200, 5}},
  };
  for (const auto& [given, expected] : cases) {
    SCOPED_TRACE(::testing::Message() << given.x << "," << given.y << "," << given.z);
    Vec3 back = quatToEuler(eulerToQuat(given));
    for (int i = 0; i < 3; ++i) {
      // The range is half open: a full turn of 360 must read as 0, and 450 as 90.
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    expectNear(back, expected, 1e-2f);
  }
}

TEST(Transform, WorldAndLocalThroughAParent) {
  testing_support::TestEngine t;
  ObjectRef parent = t.engine.createObject("Parent");
  ObjectRef child = t.engine.createObject("Child", parent);
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  child->transform().setLocalPosition({0, 0, 1});
  // Forward of a parent yawed right is +x; scale 2 doubles the offset.
  expectNear(child->transform().position(), {12, 0, 0});
  expectNear(child->transform().forward(), {1, 0, 0});

  // Setting a world position solves for the local one: 5 above the parent, divided by its scale of
  // 2, is 2.5.
  child->transform().setPosition({10, 5, 0});
  expectNear(child->transform().localPosition(), {0, 2.5f, 0});
  child->transform().setEulerAngles({0, 0, 0});
  // Facing straight ahead under a parent yawed by 90 takes a local yaw of -90, which reads as 270.
  expectNear(child->transform().localEulerAngles(), {0, 270, 0}, 1e-3f);

  uint64_t before = child->transform().version();
  parent->transform().setPosition({0, 0, 0});
  EXPECT_NE(child->transform().version(), before) << "a parent's move must show in the child's version";
  // The local offset is kept, so the child follows its parent by -10 along x.
  expectNear(child->transform().position(), {0, 5, 0});
}

TEST(Transform, RotateInSelfAndWorldSpace) {
  testing_support::TestEngine t;
  ObjectRef o = t.engine.createObject("O");
  o->transform().setEulerAngles({0, 0, 90});
  // World up is +y whatever the roll, so this is a plain yaw to the right.
  o->transform().rotate(kUp, 90, Space::World);
  expectNear(o->transform().forward(), {1, 0, 0});
  ObjectRef p = t.engine.createObject("P");
  p->transform().setEulerAngles({0, 0, 90});
  // Turning about -x instead tips forward up to +y.
  p->transform().rotate(kUp, 90, Space::Self);  // about its own up, which points to -x
  expectNear(p->transform().forward(), {0, 1, 0});
}

TEST(Transform, HierarchyLookupsAndBadIndexes) {
  testing_support::TestEngine t;
  ObjectRef room = t.engine.createObject("Room");
  ObjectRef door = t.engine.createObject("Door", room);
  ObjectRef knob = t.engine.createObject("Knob", door);
  EXPECT_EQ(t.engine.find("Room/Door/Knob"), knob);
  EXPECT_EQ(room->transform().find("Door/Knob"), knob);
  EXPECT_EQ(knob->transform().root(), room);
  EXPECT_EQ(t.engine.find("Room/Nope"), nullptr);
  EXPECT_EQ(room->transform().child(0), door);
  // Room has one direct child, since Knob belongs to Door, so index 1 is already out of range.
  EXPECT_THROW(room->transform().child(1), std::out_of_range);
  // Knob is a descendant of Room, and this would close the hierarchy into a loop.
  EXPECT_THROW(room->transform().setParent(knob), std::invalid_argument);

  // Reparenting also takes the object off its old parent's list.
  knob->transform().setParent(room);
  EXPECT_EQ(room->transform().childCount(), 2);
  EXPECT_EQ(door->transform().childCount(), 0);
}
