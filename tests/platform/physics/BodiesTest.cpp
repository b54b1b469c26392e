/*
 * Builds small worlds of bodies and static colliders, advances them by fixed steps and checks the
 * poses, velocities, sleep state and ray hits that come out. A body made by the fixture carries
 * two handles, one for the rigid body and one for its collider, and the tests use whichever the
 * call needs. Setters are called between steps, so a test shows both what a change does at once
 * and what the following steps make of it. A step lasts 0.02 s, so run(50) is one second, and many
 * expected numbers are worked out from that.
 */
#include "WorldFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace physics_test {
namespace {

using Bodies = World;

// The pivot is at the middle of the shape, so the rest height is half the shape's height: a box
// 0.2 high rests at 0.1.
struct RestCase {
  const char* name;
  ShapeDesc shape;
  float restHeight;  // pivot height when resting on a floor at y = 0
};

TEST_F(Bodies, FallingBodiesComeToRestOnTheFloorAndSleep) {
  const RestCase cases[] = {
      {"box", box({1, 1, 1}), 0.5f},
      {"flat box", box({2, 0.2f, 2}), 0.1f},
      {"sphere", sphere(0.3f), 0.3f},
  };
  floor();
  std::vector<Body> bodies;
  // The bodies start at x = -4, 0 and 4. The widest is 2, so they cannot touch and each one
  // settles alone.
  for (size_t i = 0; i < std::size(cases); ++i)
    bodies.push_back(dynamicBody({float(i) * 4.0f - 4.0f, 3.0f, 0}, cases[i].shape, 10 + i));
  run(250);  // 5 s
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Pose pose = world.bodyPose(bodies[i].body);
    EXPECT_NEAR(pose.position.y, cases[i].restHeight, 0.03f);
    EXPECT_NEAR(pose.position.x, float(i) * 4.0f - 4.0f, 0.05f);
    EXPECT_LT(glm::length(world.bodyVelocity(bodies[i].body)), 0.05f);
    // Being slow is not enough: the body must have gone to sleep, which is why the run is much
    // longer than the fall of under a second.
    EXPECT_FALSE(world.bodyAwake(bodies[i].body));
  }
}

TEST_F(Bodies, KinematicBodyIgnoresGravityAndHitsButFollowsItsPose) {
  floor();
  Body k = dynamicBody({0, 2, 0}, box({1, 1, 1}), 5, true);
  Body ball = dynamicBody({3, 8, 0}, sphere(0.25f), 6);
  run(50);
  // Compared without a tolerance, because a kinematic body is not integrated and must keep exactly
  // the position it was given.
  EXPECT_EQ(world.bodyPose(k.body).position, glm::vec3(0, 2, 0));
  // After one second the ball has fallen about 5 units, to y = 3, so its underside is still just
  // above the box's top at 2.5 when the box arrives.
  world.setBodyPose(k.body, at({3, 2, 0}));  // under the falling ball
  run(100);
  EXPECT_NEAR(world.bodyPose(k.body).position.x, 3.0f, 1e-5f);
  EXPECT_NEAR(world.bodyPose(k.body).position.y, 2.0f, 1e-5f);
  // The ball lies on the kinematic box, not on the floor.
  EXPECT_NEAR(world.bodyPose(ball.body).position.y, 2.75f, 0.05f);
}

TEST_F(Bodies, ImpulseAndForceChangeVelocityByTheirAmountOverMass) {
  Body b = dynamicBody({0, 5, 0}, sphere(0.5f), 1);
  // Without gravity the pushes are the sole source of velocity, so y must stay at 5 to the end.
  world.setBodyGravity(b.body, false);
  world.setBodyMass(b.body, 2.0f);
  // An impulse acts at once, without a step: 4 / 2 = 2 units/s.
  world.addImpulse(b.body, {4, 0, 0});
  EXPECT_NEAR(world.bodyVelocity(b.body).x, 2.0f, 1e-5f);
  world.addForce(b.body, {0, 0, 100});  // one step: dv = F / m * dt
  world.step();
  EXPECT_NEAR(world.bodyVelocity(b.body).z, 100.0f / 2.0f * kFixedStepSeconds, 1e-4f);
  // A force that was kept would raise z from 1 to 2 here. Two steps at 2 units/s also make the x
  // position 2 * 2 * 0.02 = 0.08.
  world.step();  // the force was for one step only
  EXPECT_NEAR(world.bodyVelocity(b.body).z, 1.0f, 1e-4f);
  EXPECT_NEAR(world.bodyPose(b.body).position.x, 2.0f * 2 * kFixedStepSeconds, 1e-4f);
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 5.0f, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesIgnoreImpulsesAndVelocity) {
  Body k = dynamicBody({0, 1, 0}, sphere(0.5f), 1, true);
  world.addImpulse(k.body, {5, 0, 0});
  world.setBodyVelocity(k.body, {5, 0, 0});
  run(5);
  // An exact match after five steps shows that neither the impulse nor the velocity was stored and
  // applied later.
  EXPECT_EQ(world.bodyPose(k.body).position, glm::vec3(0, 1, 0));
}

TEST_F(Bodies, GravityVectorAndGravityFlag) {
  Body falls = dynamicBody({0, 10, 0}, sphere(0.2f), 1);
  Body floats = dynamicBody({0, 10, 5}, sphere(0.2f), 2);
  world.setBodyGravity(floats.body, false);
  // The new vector replaces the default before any step has run, so the falling body must gain
  // nothing along y.
  world.setGravity({2, 0, 0});
  EXPECT_EQ(world.gravity(), glm::vec3(2, 0, 0));
  run(50);  // 1 s
  EXPECT_NEAR(world.bodyVelocity(falls.body).x, 2.0f, 1e-3f);
  EXPECT_NEAR(world.bodyVelocity(falls.body).y, 0.0f, 1e-5f);
  EXPECT_EQ(world.bodyVelocity(floats.body), glm::vec3(0.0f));
  // The floating body starts this second from zero velocity, so it ends at 2 as well, with nothing
  // made up for the time its flag was off.
  world.setBodyGravity(floats.body, true);
  run(50);
  EXPECT_NEAR(world.bodyVelocity(floats.body).x, 2.0f, 1e-3f);
}

TEST_F(Bodies, SettingAPoseTeleportsADynamicBodyAtRest) {
  Body b = dynamicBody({0, 20, 0}, sphere(0.5f), 1);
  run(25);
  // Half a second of falling gives about -4.9 units/s. The check makes sure there is speed to
  // lose, or the teleport would prove nothing.
  ASSERT_LT(world.bodyVelocity(b.body).y, -4.0f);
  world.setBodyAngularVelocity(b.body, {1, 2, 3});
  glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  world.setBodyPose(b.body, {{5, 30, 0}, turned});
  EXPECT_EQ(world.bodyVelocity(b.body), glm::vec3(0.0f));
  EXPECT_EQ(world.bodyAngularVelocity(b.body), glm::vec3(0.0f));
  // The step updates the velocity first and then moves with it, so the drop is g * dt * dt, about
  // 0.004. Keeping the old speed would add about 0.1.
  world.step();
  Pose p = world.bodyPose(b.body);
  EXPECT_NEAR(p.position.x, 5.0f, 1e-5f);
  // One step of free fall from rest, not from the old speed.
  EXPECT_NEAR(p.position.y, 30.0f - 9.81f * kFixedStepSeconds * kFixedStepSeconds, 1e-4f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(p.rotation, turned)), 1.0f, 1e-5f);
}

TEST_F(Bodies, SwitchingKinematicAndBackAtAnyTime) {
  floor();
  Body spike = dynamicBody({0, 4, 0}, box({0.2f, 1, 0.2f}), 1, true);
  run(20);
  EXPECT_EQ(world.bodyPose(spike.body).position.y, 4.0f);
  world.setBodyKinematic(spike.body, false);  // released: it drops
  EXPECT_FALSE(world.bodyKinematic(spike.body));
  // Ten steps from rest drop it by about 0.2, to roughly 3.78.
  run(10);
  float dropped = world.bodyPose(spike.body).position.y;
  EXPECT_LT(dropped, 3.9f);
  world.setBodyKinematic(spike.body, true);  // hung again in mid-fall
  run(20);
  EXPECT_NEAR(world.bodyPose(spike.body).position.y, dropped, 1e-5f);
  // Going kinematic must also clear the fall speed, not just stop the motion.
  EXPECT_EQ(world.bodyVelocity(spike.body), glm::vec3(0.0f));
  world.setBodyPose(spike.body, at({0, 4, 0}));  // and put back where it hung
  run(1);
  EXPECT_NEAR(world.bodyPose(spike.body).position.y, 4.0f, 1e-5f);
}

TEST_F(Bodies, CompoundChildrenCollideAndReportThemselvesAndTheirBody) {
  floor();
  Body b = dynamicBody({0, 2, 0}, box({1, 0.2f, 1}), 10);
  ColliderDesc leg;
  leg.shape = box({0.2f, 1, 0.2f});
  leg.body = b.body;
  // The pose is relative to the body's pivot. The leg spans 0.1 to 1.1 below it and so starts
  // right at the underside of the slab.
  leg.pose = at({0, -0.6f, 0});
  leg.userTag = 11;
  ColliderId legId = world.addCollider(leg);
  EXPECT_EQ(world.colliderBody(legId), b.body);
  run(150);
  // Standing on its leg: the leg's bottom (0.6 + 0.5 below the pivot) is on the floor.
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 1.1f, 0.03f);
  auto top = world.raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->collider, b.collider);
  EXPECT_EQ(top->body, b.body);
  EXPECT_EQ(top->bodyTag, 10u);
  // At y = 0.5 the ray passes below the slab, which now lies between 1.0 and 1.2, so it can meet
  // the leg alone. The hit names the leg's own tag beside the shared body.
  auto side = world.raycast({-3, 0.5f, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->collider, legId);
  EXPECT_EQ(side->colliderTag, 11u);
  EXPECT_EQ(side->body, b.body);
}

TEST_F(Bodies, DisabledBodiesLeaveTheWorldAndComeBackWhereTheyWere) {
  floor();
  Body b = dynamicBody({0, 3, 0}, box({1, 1, 1}), 1);
  world.setBodyEnabled(b.body, false);
  run(50);
  EXPECT_EQ(world.bodyPose(b.body).position.y, 3.0f);
  // The floor still answers this ray, so the result can be dereferenced; a floor hit simply has no
  // body.
  EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 20)->body);
  world.setBodyEnabled(b.body, true);
  EXPECT_EQ(world.raycast({0, 10, 0}, {0, -1, 0}, 20)->body, b.body);
  run(100);
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 0.5f, 0.03f);
}

TEST_F(Bodies, LayerMatrixAndLayerChangesDecideWhatABodyLandsOn) {
  staticBox({0, -0.5f, 0}, {10, 1, 10}, 1, 9);
  Body a = dynamicBody({-2, 2, 0}, sphere(0.5f), 2, false, 8);
  Body b = dynamicBody({2, 2, 0}, sphere(0.5f), 3, false, 8);
  world.setLayersCollide(8, 9, false);
  // Asked with the layers swapped, since the matrix must hold the same answer both ways round.
  EXPECT_FALSE(world.layersCollide(9, 8));
  // Layer 7 still collides with 9, so this body lands while its twin on layer 8 falls through.
  world.setBodyLayer(b.body, 7);
  run(100);
  EXPECT_LT(world.bodyPose(a.body).position.y, -2.0f);  // fell through
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 0.5f, 0.03f);
  // The body already rests on the floor, so the change has to end an existing contact and set the
  // body moving again.
  world.setLayersCollide(7, 9, false);  // changed at run time: the rest goes too
  run(100);
  EXPECT_LT(world.bodyPose(b.body).position.y, -2.0f);
}

TEST_F(Bodies, MovedStaticCollidersAreFoundAndFeltAtTheirNewPlace) {
  ColliderId platform = staticBox({0, 1, 0}, {2, 0.2f, 2}, 7);
  Body b = dynamicBody({0, 2, 0}, box({0.5f, 0.5f, 0.5f}), 1);
  run(150);
  // The box has to be asleep here, because the later fall is meant to show that moving its support
  // wakes it.
  ASSERT_FALSE(world.bodyAwake(b.body));
  ASSERT_NEAR(world.bodyPose(b.body).position.y, 1.35f, 0.03f);

  world.setColliderPose(platform, at({10, 1, 0}), glm::vec3(1.0f));
  auto hit = world.raycast({10, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 7u);
  EXPECT_NEAR(hit->point.y, 1.1f, 1e-4f);
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 3.0f + 0.5f) &&
               world.raycast({0, 5, 0}, {0, -1, 0}, 3.5f)->colliderTag == 7u);
  run(25);  // the sleeping box noticed and falls
  EXPECT_LT(world.bodyPose(b.body).position.y, 1.0f);

  // Rotated and scaled: a ray along x meets the tilted, doubled slab.
  glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Scale acts along the shape's own axes before the turn. The doubled x width becomes the height,
  // and the 0.2 thickness stays; scaling after the turn would put the side face at 9.8 and the top
  // at 2.
  world.setColliderPose(platform, {{10, 1, 0}, tilt}, {2, 1, 1});
  auto side = world.raycast({5, 1, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, 9.9f, 1e-3f);  // 0.2 thick slab turned upright
  auto up = world.raycast({10, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->point.y, 1.0f + 2.0f, 1e-3f);  // width 2 scaled by 2 now stands 4 tall
}

// What rays make of the collider: Solid is hit even when triggers are ignored, Trigger needs them
// included, and None is missed by both.
enum class Seen { Solid, Trigger, None };

// One row of the state walk. `apply` is a plain function pointer, so its lambdas cannot capture
// and get the world and the body as arguments. `onBody` tells whether a hit should name a body.
struct Transition {
  const char* step;
  void (*apply)(PhysicsWorld&, World::Body&);
  Seen seen;
  bool onBody;
};

// Rows build on each other: each change applies to the state the rows before it left, so moving or
// adding one can alter what later rows must expect.
TEST_F(Bodies, AColliderSurvivesEveryChangeOfStateInAnyOrder) {
  const Transition steps[] = {
      {"start", [](PhysicsWorld&, Body&) {}, Seen::Solid, true},
      {"trigger on", [](PhysicsWorld& w, Body& b) { w.setColliderTrigger(b.collider, true); }, Seen::Trigger, true},
      {"disabled", [](PhysicsWorld& w, Body& b) { w.setColliderEnabled(b.collider, false); }, Seen::None, true},
      {"trigger off while disabled", [](PhysicsWorld& w, Body& b) { w.setColliderTrigger(b.collider, false); }, Seen::None, true},
      {"enabled", [](PhysicsWorld& w, Body& b) { w.setColliderEnabled(b.collider, true); }, Seen::Solid, true},
      {"body disabled", [](PhysicsWorld& w, Body& b) { w.setBodyEnabled(b.body, false); }, Seen::None, true},
      {"trigger on, body off", [](PhysicsWorld& w, Body& b) { w.setColliderTrigger(b.collider, true); }, Seen::None, true},
      {"body enabled", [](PhysicsWorld& w, Body& b) { w.setBodyEnabled(b.body, true); }, Seen::Trigger, true},
      {"detached", [](PhysicsWorld& w, Body& b) { w.setColliderBody(b.collider, {}, at({0, 1, 0})); }, Seen::Trigger, false},
      {"trigger off, static", [](PhysicsWorld& w, Body& b) { w.setColliderTrigger(b.collider, false); }, Seen::Solid, false},
      {"attached again", [](PhysicsWorld& w, Body& b) { w.setColliderBody(b.collider, b.body, at({0, 0, 0})); }, Seen::Solid, true},
      {"resized", [](PhysicsWorld& w, Body& b) { w.setColliderShape(b.collider, box({3, 1, 3})); }, Seen::Solid, true},
      {"dynamic and back", [](PhysicsWorld& w, Body& b) { w.setBodyKinematic(b.body, false); w.setBodyKinematic(b.body, true); }, Seen::Solid, true},
      {"layer 5", [](PhysicsWorld& w, Body& b) { w.setBodyLayer(b.body, 5); }, Seen::Solid, true},
      {"body removed", [](PhysicsWorld& w, Body& b) { w.removeBody(b.body); }, Seen::Solid, false},
  };
  // Kinematic, so nothing falls between rows. The top face stays at y = 1.5 throughout, even for
  // the resized box, which keeps its height of 1.
  Body b = dynamicBody({0, 1, 0}, box({1, 1, 1}), 7, true);
  ColliderDesc zoneDesc;
  zoneDesc.shape = box({6, 6, 6});
  zoneDesc.trigger = true;
  zoneDesc.userTag = 100;
  world.addCollider(zoneDesc);  // a zone around it all, so every step also tracks pairs
  for (const Transition& t : steps) {
    SCOPED_TRACE(t.step);
    t.apply(world, b);
    run(2);
    auto solid = world.raycast({0, 10, 0}, {0, -1, 0}, 20, {kAllLayers, TriggerQuery::Ignore, {}});
    // The filter returns true for colliders to skip. Without it this ray would stop at the top of
    // the zone, y = 3, before reaching the collider.
    auto any = world.raycast({0.0f, 10, 0}, {0, -1, 0}, 20,
                             {kAllLayers, TriggerQuery::Include,
                              [&](ColliderId c) { return world.colliderTag(c) == 100u; }});
    EXPECT_EQ(bool(solid), t.seen == Seen::Solid);
    EXPECT_EQ(bool(any), t.seen != Seen::None);
    if (any) {
      EXPECT_EQ(any->collider, b.collider);
      EXPECT_NEAR(any->point.y, 1.5f, 1e-3f);
      EXPECT_EQ(bool(any->body), t.onBody);
    }
    // Bounds exist just while the collider is in the world, so a disabled collider or body must
    // give none.
    EXPECT_EQ(world.colliderBounds(b.collider).has_value(), t.seen != Seen::None);
  }
  // x = 1.4 lies inside the resized box, which reaches 1.5, but outside the first one, which
  // reached 0.5.
  auto wide = world.raycast({1.4f, 10, 0}, {0, -1, 0}, 20, {kAllLayers, TriggerQuery::Ignore, {}});
  ASSERT_TRUE(wide);  // the resize stuck through everything after it
  EXPECT_EQ(wide->collider, b.collider);
}

TEST_F(Bodies, StaleHandlesAreIgnored) {
  Body b = dynamicBody({0, 1, 0}, sphere(0.5f), 1);
  world.removeBody(b.body);
  EXPECT_FALSE(world.contains(b.body));
  // Its collider stays, now static, where the body was.
  ASSERT_TRUE(world.contains(b.collider));
  EXPECT_FALSE(world.colliderBody(b.collider));
  world.removeCollider(b.collider);
  Body reused = dynamicBody({0, 5, 0}, sphere(0.5f), 2);
  // The stale calls below prove something only if the old handle points at a slot in use again, so
  // this must hold first.
  ASSERT_EQ(reused.body.index, b.body.index);  // the slot came back with a new generation
  world.setBodyPose(b.body, at({0, 100, 0}));
  world.addImpulse(b.body, {100, 0, 0});
  world.setColliderEnabled(b.collider, false);
  // No step has run since the new body was made, so any difference would come from a stale call
  // reaching it. The last ray checks that its collider was not switched off either.
  EXPECT_EQ(world.bodyPose(reused.body).position, glm::vec3(0, 5, 0));
  EXPECT_EQ(world.bodyVelocity(reused.body), glm::vec3(0.0f));
  EXPECT_EQ(world.colliderTag(b.collider), 0u);
  EXPECT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20));
}

}  // namespace
}  // namespace physics_test
