/*
 * Drives FollowRig one update at a time against a small computed world and checks where the camera
 * ends up. TestWorld answers the rig's sphere casts and overlap queries for a wall and a pillar,
 * and tests add or remove these between updates to watch the pull-in and the return. The rig
 * remembers its pull-in from one update to the next, so the sequence of updates and their time
 * steps matters until reset() clears it. Most distances follow from a camera 3.3 behind the target
 * with a collision radius of 0.2.
 */
#include "platform/camera/FollowRig.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CameraTestSupport.h"

using namespace platform;
using camera_testing::euler;
using camera_testing::expectNear;

namespace {

// A room for the rig: solid matter everywhere below z = wallZ, and an optional round pillar.
struct TestWorld {
  // Empty means no wall, so a test can take the wall away with reset() in the middle of a
  // scenario.
  std::optional<float> wallZ;
  std::optional<glm::vec3> pillar;
  float pillarRadius = 0.3f;

  // Returns how far a sphere of radius r travels along d before first contact, or nothing if that
  // is beyond maxDistance. The direction must have unit length for the result to be a distance.
  std::optional<float> cast(glm::vec3 o, glm::vec3 d, float r, float maxDistance) const {
    std::optional<float> best;
    // Keeps the nearest contact. A sphere that already overlaps gives a negative distance, which
    // becomes 0.
    auto keep = [&](float t) {
      if (t <= maxDistance && (!best || t < *best)) best = std::max(t, 0.0f);
    };
    // Only motion towards -z can meet the wall. From z = 0 with radius 0.2 and the wall at -2,
    // contact comes after 1.8.
    if (wallZ && d.z < 0.0f) keep((o.z - r - *wallZ) / -d.z);
    if (pillar) {
      const glm::vec3 m = o - *pillar;
      const float rr = pillarRadius + r;
      // Growing the pillar by r turns the moving sphere into a point, so this is an ordinary ray
      // against a sphere of radius 0.3 + 0.2 = 0.5. For a pillar 1.5 ahead, b = -1.5, c = 2 and
      // disc = 0.25, so contact is at 1.5 - 0.5 = 1.
      const float b = glm::dot(m, d), c = glm::dot(m, m) - rr * rr;
      const float disc = b * b - c;
      // With b and c both positive the start is outside and moving away, so the hit would lie
      // behind it.
      if (disc >= 0.0f && (b <= 0.0f || c <= 0.0f)) keep(-b - std::sqrt(disc));
    }
    return best;
  }
  bool overlaps(glm::vec3 centre, float r) const {
    // The slack lets a sphere that just touches count as clear; without it rounding could report
    // an overlap at the exact contact position.
    if (wallZ && centre.z - r < *wallZ - 1e-4f) return true;
    return pillar && glm::length(centre - *pillar) < pillarRadius + r - 1e-4f;
  }
  // The callbacks hold a pointer to this world, so it must outlive the returned object, and later
  // changes to the wall or pillar are seen through it. Without the overlap query the rig has only
  // the cast to go by.
  RigCollision collision(bool withOverlap = true) const {
    RigCollision c;
    c.sphereCast = [this](glm::vec3 o, glm::vec3 d, float r, float m) { return cast(o, d, r, m); };
    if (withOverlap) c.sphereOverlap = [this](glm::vec3 p, float r) { return overlaps(p, r); };
    return c;
  }
};

FollowRigSettings thirdPerson(float damping = 0.0f) {
  FollowRigSettings s;
  s.cameraDistance = 3.3f;
  s.dampingIntoCollision = damping;
  s.dampingFromCollision = damping;
  return s;
}

}  // namespace

TEST(FollowRig, SitsAtTheTargetAtDistanceZeroAndBehindItOtherwise) {
  const glm::vec3 target(1, 1.375f, 2);
  const glm::quat rotations[] = {{1, 0, 0, 0}, euler(0, 90, 0), euler(23.185f, -40, 0)};
  const TestWorld open;
  for (const glm::quat& r : rotations) {
    FollowRig rig;
    FollowRigSettings firstPerson;
    RigPose pose = rig.update(target, r, firstPerson, 0.02f, open.collision());
    expectNear(pose.position, target, 1e-6f, "distance 0 is first person");
    expectNear(pose.rotation * glm::vec3(0, 0, 1), r * glm::vec3(0, 0, 1), 1e-6f, "looks ahead");

    pose = rig.update(target, r, thirdPerson(3.0f), 0.02f, open.collision());
    expectNear(pose.position, target - (r * glm::vec3(0, 0, 1)) * 3.3f, 1e-5f,
               "3.3 behind along the target's forward");
    expectNear(pose.rotation * glm::vec3(0, 0, 1), r * glm::vec3(0, 0, 1), 1e-6f,
               "looks where the target looks");
  }
  // A pitched target lifts the camera behind and above it.
  FollowRig rig;
  // Pitching down 23.185 degrees puts the camera about 1.3 above the target and 3.03 behind it.
  const RigPose pitched = rig.update(target, euler(23.185f, 0, 0), thirdPerson(), 0, open.collision());
  EXPECT_GT(pitched.position.y, target.y);
  EXPECT_LT(pitched.position.z, target.z);
}

TEST(FollowRig, IsPulledInByAWallAndNeverEndsInsideIt) {
  for (bool withOverlap : {true, false}) {
    TestWorld world;
    world.wallZ = -2.0f;
    FollowRig rig;
    const RigPose pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.02f,
                                    world.collision(withOverlap));
    EXPECT_NEAR(pose.position.z, -2.0f + 0.2f, 1e-5f) << "in front of the wall, radius off";
    // The cast allows 1.8 of the wanted 3.3, so 1.5 is pulled in. It happens within one short step
    // despite the damping of 3, since easing would leave the camera inside the wall.
    EXPECT_NEAR(rig.pullIn(), 3.3f - 1.8f, 1e-5f);
  }

  // Backing towards the wall with slow dampings: the camera still never overlaps it.
  TestWorld world;
  world.wallZ = -4.0f;
  FollowRig rig;
  for (int step = 0; step < 200; ++step) {
    // The target moves back 0.02 per step and stops at -3.7, so a sphere of radius 0.2 around it
    // still clears the wall at -4.
    const glm::vec3 target(0, 1, -std::min(step * 0.02f, 3.7f));  // the body stops short
    const RigPose pose = rig.update(target, {1, 0, 0, 0}, thirdPerson(3.0f), 1.0f / 60.0f,
                                    world.collision());
    ASSERT_FALSE(world.overlaps(pose.position, 0.2f)) << "step " << step;
    EXPECT_LE(glm::length(pose.position - target), 3.3f + 1e-5f);
  }
}

TEST(FollowRig, DampsTheReturnFromACollisionAtAnyStepRate) {
  const float rates[] = {30.0f, 60.0f, 144.0f};
  float afterOneSecond[3] = {};
  for (int i = 0; i < 3; ++i) {
    TestWorld world;
    world.wallZ = -2.0f;
    FollowRig rig;
    // This first update puts the camera at -1.8 in front of the wall, so 1.5 remains to be
    // recovered once the wall is gone.
    rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.0f, world.collision());
    world.wallZ.reset();  // the wall goes away
    const float dt = 1.0f / rates[i];
    RigPose pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), dt, world.collision());
    EXPECT_GT(pose.position.z, -3.3f + 1.0f) << "the first step only starts the way back";
    // One step has already been taken. Ending half a step early keeps rounding in t from adding or
    // losing a step, so each rate covers the same second.
    for (float t = dt; t < 1.0f - dt * 0.5f; t += dt)
      pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), dt, world.collision());
    afterOneSecond[i] = pose.position.z;
    for (float t = 1.0f; t < 3.0f - dt * 0.5f; t += dt)
      pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), dt, world.collision());
    // One percent of the 1.5 pull-in is left after 3 s, which is z = -3.285.
    EXPECT_NEAR(pose.position.z, -3.3f + 0.01f * 1.5f, 2e-3f) << "99% back after 3 s";
  }
  EXPECT_NEAR(afterOneSecond[0], afterOneSecond[1], 1e-3f);
  EXPECT_NEAR(afterOneSecond[1], afterOneSecond[2], 1e-3f);
}

TEST(FollowRig, DampsThePullInWhileOnlyHiddenBehindSomething) {
  TestWorld world;
  FollowRig rig;
  rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.0f, world.collision());
  world.pillar = glm::vec3(0, 1, -1.5f);  // appears between the target and the camera

  RigPose pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.02f, world.collision());
  // At z = -2 the camera's sphere would touch the far side of the pillar: 1.5 + 0.3 + 0.2. Being
  // farther back it is only hidden, not overlapping, so the move may be gradual.
  EXPECT_LT(pose.position.z, -1.5f - 0.5f) << "eases in: still behind the pillar after one step";
  EXPECT_FALSE(world.overlaps(pose.position, 0.2f));
  for (int i = 0; i < 150; ++i)
    pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.02f, world.collision());
  EXPECT_NEAR(pose.position.z, -1.5f + 0.5f, 0.02f) << "in front of the pillar after 3 s";

  // With no damping the pull-in is immediate.
  FollowRig snappy;
  pose = snappy.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(0.0f), 0.02f, world.collision());
  EXPECT_NEAR(pose.position.z, -1.0f, 1e-4f);
}

TEST(FollowRig, ResetSnapsTheNextUpdate) {
  TestWorld world;
  world.wallZ = -2.0f;
  FollowRig rig;
  rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.0f, world.collision());
  world.wallZ.reset();
  // Without the reset the camera would still be easing back from -1.8; with it the stored pull-in
  // is dropped and the full 3.3 applies in one short step.
  rig.reset();
  const RigPose pose = rig.update({0, 1, 0}, {1, 0, 0, 0}, thirdPerson(3.0f), 0.02f, world.collision());
  EXPECT_NEAR(pose.position.z, -3.3f, 1e-5f);
}

TEST(FollowRig, DutchAngleRollsTheUpVector) {
  struct Case {
    float dutch;
    glm::vec3 localUp;  // the camera's up in the target's frame
  };
  const Case cases[] = {{0, {0, 1, 0}}, {90, {-1, 0, 0}}, {180, {0, -1, 0}}, {-90, {1, 0, 0}}};
  const glm::quat targets[] = {{1, 0, 0, 0}, euler(10, 70, 0)};
  for (const glm::quat& target : targets)
    for (const Case& c : cases)
      for (float distance : {0.0f, 3.3f}) {
        FollowRig rig;
        FollowRigSettings s = thirdPerson();
        s.cameraDistance = distance;
        s.dutchDegrees = c.dutch;
        // The empty collision has no callbacks, so the rig must also work without a world to ask.
        const RigPose pose = rig.update({0, 0, 0}, target, s, 0.02f, {});
        const std::string what = "dutch " + std::to_string(c.dutch);
        expectNear(pose.rotation * glm::vec3(0, 1, 0), target * c.localUp, 1e-5f, what);
        expectNear(pose.rotation * glm::vec3(0, 0, 1), target * glm::vec3(0, 0, 1), 1e-5f,
                   what + ": the viewing axis stays");
      }
}

TEST(FollowRig, DampedStepBoundaries) {
  struct Case {
    float gap, damping, dt, expected;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 0.02f, 2.0f},   // no damping: the whole gap at once
      {2.0f, -1.0f, 0.02f, 2.0f},  // negative damping counts as none
      {2.0f, 3.0f, 0.0f, 0.0f},    // no time: no movement
      {2.0f, 3.0f, 3.0f, 1.98f},   // 99% in `damping` seconds
  };
  for (const Case& c : cases)
    EXPECT_NEAR(dampedStep(c.gap, c.damping, c.dt), c.expected, 1e-5f)
        << c.gap << " " << c.damping << " " << c.dt;
  // Two half steps close the same as one whole step.
  const float half = dampedStep(1.0f, 0.5f, 0.05f);
  // Here a step of 0.05 leaves 0.01^0.1, about 63%, of the gap, and two of them leave 40%, the
  // same as one step of 0.1. The equal results at 30, 60 and 144 steps per second depend on this.
  EXPECT_NEAR(half + dampedStep(1.0f - half, 0.5f, 0.05f), dampedStep(1.0f, 0.5f, 0.1f), 1e-6f);
}
