#include "WorldFixture.h"

#include <cmath>

namespace physics_test {
namespace {

/// A capsule of radius 0.5 and height 2 whose pivot is at its feet, as on the player.
struct Controller : World {
  ControllerId player;

  ControllerId addPlayer(glm::vec3 feet, float stepOffset = 0.3f) {
    ControllerDesc d;
    d.position = feet;
    d.center = {0, 1, 0};
    d.radius = 0.5f;
    d.height = 2.0f;
    d.skinWidth = 0.02f;
    d.stepOffset = stepOffset;
    d.userTag = 99;
    player = world.addController(d);
    return player;
  }

  glm::vec3 feet() const { return world.controllerPosition(player); }

  /// Moves at a velocity for a while in frames of `dt` (gravity-like fall included by caller).
  MoveResult walk(glm::vec3 velocity, float seconds, float dt = 1.0f / 60.0f,
                  const std::function<void(const ControllerContact&)>& onHit = {}) {
    MoveResult last;
    int frames = int(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) last = world.moveController(player, velocity * dt, dt, onHit);
    return last;
  }
};

TEST_F(Controller, StandsGroundedOnAFloorAndNotInTheAir) {
  floor();
  addPlayer({0, 0.01f, 0});
  MoveResult standing = world.moveController(player, {0, -0.05f, 0}, 1.0f / 60);
  EXPECT_TRUE(standing.grounded);
  EXPECT_TRUE(world.controllerGrounded(player));
  // Resting on the floor, within a skin of it.
  EXPECT_GE(feet().y, 0.0f);
  EXPECT_LE(feet().y, 0.021f);
  world.setControllerPosition(player, {0, 3, 0});
  MoveResult air = world.moveController(player, {0, -0.05f, 0}, 1.0f / 60);
  EXPECT_FALSE(air.grounded);
  EXPECT_NEAR(feet().y, 2.95f, 1e-4f);
  MoveResult up = world.moveController(player, {0, 0.1f, 0}, 1.0f / 60);
  EXPECT_FALSE(up.grounded);
}

TEST_F(Controller, StaysGroundedEveryFrameWhilePressedDown) {
  // The movement code presses down at 2 units/s while grounded: less than the skin per frame.
  const float rates[] = {30.0f, 60.0f, 144.0f};
  const float skins[] = {0.01f, 0.08f};
  floor();
  for (float skin : skins) {
    ControllerDesc d;
    d.center = {0, 1, 0};
    d.skinWidth = skin;
    d.position = {0, 0.5f, 0};
    player = world.addController(d);
    for (float rate : rates) {
      SCOPED_TRACE(testing::Message() << "skin " << skin << " at " << rate << " fps");
      float dt = 1.0f / rate;
      walk({0, -20, 0}, 0.5f, dt);  // land
      float height = feet().y;
      int grounded = 0, frames = 0;
      for (; frames < int(rate); ++frames)
        grounded += world.moveController(player, glm::vec3(1.0f, -2.0f, 0) * dt, dt).grounded;
      EXPECT_EQ(grounded, frames);
      EXPECT_NEAR(feet().y, height, 1e-3f);
      EXPECT_LE(feet().y, skin + 1e-3f);
      world.setControllerPosition(player, {0, 0.5f, 0});
    }
    world.removeController(player);
  }
}

TEST_F(Controller, VelocityIsTheDistanceMadeOverTheFrameTime) {
  floor();
  staticBox({0, 1, 3}, {10, 2, 1});  // wall at z = 2.5
  addPlayer({0, 0.02f, 0});
  MoveResult free = world.moveController(player, {0.1f, 0, 0}, 0.05f);
  EXPECT_NEAR(free.velocity.x, 2.0f, 1e-3f);
  EXPECT_EQ(world.controllerVelocity(player), free.velocity);
  walk({0, 0, 5}, 1.0f);  // now against the wall
  MoveResult blocked = world.moveController(player, {0, 0, 0.1f}, 0.05f);
  EXPECT_NEAR(blocked.velocity.z, 0.0f, 1e-3f);
  EXPECT_TRUE(blocked.sides);
}

TEST_F(Controller, SlidesAlongAWall) {
  floor();
  staticBox({0, 1, 3}, {20, 2, 1});  // wall face at z = 2.5
  addPlayer({0, 0.02f, 0});
  // Diagonally into the wall: the part along it stays.
  walk(glm::vec3(3, -0.5f, 3), 2.0f);
  EXPECT_NEAR(feet().z, 2.5f - 0.5f - 0.02f, 0.03f);
  EXPECT_NEAR(feet().x, 6.0f, 0.1f);
}

TEST_F(Controller, StopsInACornerWithoutJitter) {
  floor();
  staticBox({0, 1, 3}, {20, 2, 1});   // z = 2.5
  staticBox({3, 1, 0}, {1, 2, 20});   // x = 2.5
  addPlayer({0, 0.02f, 0});
  walk(glm::vec3(3, -0.5f, 3), 2.0f);
  glm::vec3 corner = feet();
  EXPECT_NEAR(corner.x, 1.98f, 0.03f);
  EXPECT_NEAR(corner.z, 1.98f, 0.03f);
  walk(glm::vec3(3, -0.5f, 3), 0.5f);
  EXPECT_NEAR(glm::length(feet() - corner), 0.0f, 1e-3f);
}

struct StepCase {
  float height;
  bool climbs;
};

TEST_F(Controller, ClimbsStepsUpToItsStepOffsetOnly) {
  const StepCase cases[] = {{0.1f, true},   {0.25f, true},  {0.29f, true},
                            {0.35f, false}, {0.45f, false}, {0.8f, false}};
  floor();
  addPlayer({0, 0.02f, 0}, 0.3f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const StepCase& c = cases[i];
    SCOPED_TRACE(c.height);
    float lane = float(i) * 6.0f - 15.0f;
    staticBox({lane, c.height * 0.5f, 4}, {3, c.height, 4});  // step edge at z = 2
    world.setControllerPosition(player, {lane, 0.02f, 0});
    walk({0, -2, 4}, 1.5f);
    if (c.climbs) {
      EXPECT_GT(feet().z, 3.0f);
      EXPECT_NEAR(feet().y, c.height, 0.04f);
      EXPECT_TRUE(world.controllerGrounded(player));
    } else {
      EXPECT_NEAR(feet().z, 2.0f - 0.5f, 0.05f);
      EXPECT_LT(feet().y, 0.05f);
    }
  }
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST_F(Controller, WalksUpSlopesUpToItsLimit) {
  const SlopeCase cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
  floor();
  addPlayer({0, 0.02f, 0});
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SlopeCase& c = cases[i];
    SCOPED_TRACE(c.degrees);
    float lane = float(i) * 8.0f - 12.0f;
    // A long slab tilted about x, rising towards +z from z = 2.
    ColliderDesc ramp;
    ramp.shape = box({3, 0.2f, 20});
    float a = glm::radians(c.degrees);
    glm::vec3 alongUp(0, std::sin(a), std::cos(a));
    glm::vec3 normal(0, std::cos(a), -std::sin(a));
    ramp.pose = {glm::vec3(lane, 0, 2) + alongUp * 10.0f - normal * 0.1f,
                 glm::angleAxis(-a, glm::vec3(1, 0, 0))};
    world.addCollider(ramp);
    world.setControllerPosition(player, {lane, 0.02f, 0});
    walk({0, -2, 4}, 2.0f);
    if (c.climbs)
      EXPECT_GT(feet().y, 1.0f);
    else
      EXPECT_LT(feet().y, 0.6f);
  }
}

TEST_F(Controller, DoesNotPassThroughAThinWallAtSpeed) {
  const float rates[] = {30.0f, 60.0f, 144.0f};
  floor();
  staticBox({0, 1, 5}, {20, 2, 0.2f});  // 0.2 thick, faces at z = 4.9 and 5.1
  addPlayer({0, 0.02f, 0});
  for (float rate : rates) {
    SCOPED_TRACE(rate);
    world.setControllerPosition(player, {0, 0.02f, 0});
    walk({0, -1, 60}, 0.5f, 1.0f / rate);
    EXPECT_NEAR(feet().z, 4.9f - 0.5f, 0.05f);
  }
}

TEST_F(Controller, HitsAreReportedOncePerMoveWithTheBodyAndDirection) {
  floor(1);
  Body crate = dynamicBody({0, 0.5f, 2}, box({1, 1, 1}), 50);
  addPlayer({0, 0.02f, 0});
  std::vector<ControllerContact> hits;
  auto record = [&](const ControllerContact& c) { hits.push_back(c); };
  world.moveController(player, {0, -0.1f, 1.2f}, 1.0f / 60, record);
  ASSERT_EQ(hits.size(), 2u);
  const ControllerContact* crateHit = nullptr;
  for (const ControllerContact& h : hits)
    if (h.body == crate.body) crateHit = &h;
  ASSERT_NE(crateHit, nullptr);
  EXPECT_EQ(crateHit->collider, crate.collider);
  EXPECT_EQ(crateHit->bodyTag, 50u);
  EXPECT_NEAR(crateHit->normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(crateHit->moveDirection.z, 1.2f / std::sqrt(1.45f), 1e-4f);
  EXPECT_NEAR(crateHit->moveLength, std::sqrt(1.45f), 1e-4f);
  // A handler that pushes the body away and removes the floor leaves the move intact.
  hits.clear();
  MoveResult r = world.moveController(player, {0, -0.1f, 0.5f}, 1.0f / 60,
                                      [&](const ControllerContact& c) {
                                        if (c.body) world.addImpulse(c.body, {0, 0, 5});
                                        else world.removeCollider(c.collider);
                                      });
  EXPECT_TRUE(r.grounded);
  run(10);
  EXPECT_GT(world.bodyPose(crate.body).position.z, 2.1f);
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 20, {kAllLayers, TriggerQuery::Ignore,
                                                         [&](ColliderId c) {
                                                           return c == world.controllerCollider(player);
                                                         }}));
}

TEST_F(Controller, CrossesTriggersButStillReportsThemWhenFast) {
  const float rates[] = {30.0f, 60.0f};
  floor(1);
  trigger({0, 1, 5}, {6, 2, 0.3f}, 100);  // 0.3 thick zone
  addPlayer({0, 0.02f, 0});
  ColliderId capsule = world.controllerCollider(player);
  for (float rate : rates) {
    SCOPED_TRACE(rate);
    world.setControllerPosition(player, {0, 0.02f, 0});
    run(2);
    std::vector<TriggerEvent> events;
    float dt = 1.0f / rate, clock = 0, stepped = 0;
    for (int frame = 0; frame < int(rate * 0.4f); ++frame) {
      world.moveController(player, glm::vec3(0, -0.5f, 50) * dt, dt);
      clock += dt;
      while (stepped + kFixedStepSeconds <= clock) {  // steps as the frame loop would run them
        stepped += kFixedStepSeconds;
        auto e = world.step();
        events.insert(events.end(), e.begin(), e.end());
      }
    }
    EXPECT_GT(feet().z, 10.0f);  // passed through the zone
    EXPECT_EQ(describe(events), (std::vector<std::string>{"enter 100/99", "leave 100/99"}));
    for (const TriggerEvent& e : events) EXPECT_EQ(e.other, capsule);
  }
}

TEST_F(Controller, DisabledControllersNeitherMoveNorCollide) {
  floor(1);
  trigger({0, 1, 0}, {4, 4, 4}, 100);
  addPlayer({0, 0.02f, 0});
  EXPECT_EQ(describe(world.step()), (std::vector<std::string>{"enter 100/99"}));
  world.setControllerEnabled(player, false);
  MoveResult r = world.moveController(player, {1, 0, 0}, 1.0f / 60);
  EXPECT_EQ(r.velocity, glm::vec3(0.0f));
  EXPECT_FALSE(r.grounded);
  EXPECT_EQ(feet(), glm::vec3(0, 0.02f, 0));
  EXPECT_EQ(describe(world.step()), (std::vector<std::string>{"leave 100/99"}));
  auto ray = world.raycast({0, 1, -5}, {0, 0, 1}, 10, {kAllLayers, TriggerQuery::Ignore, {}});
  EXPECT_FALSE(ray);
  world.setControllerEnabled(player, true);
  EXPECT_EQ(world.raycast({0, 1, -5}, {0, 0, 1}, 10, {kAllLayers, TriggerQuery::Ignore, {}})
                ->collider, world.controllerCollider(player));
}

TEST_F(Controller, ARadiusChangedAtRunTimeRebuildsTheCapsule) {
  floor();
  staticBox({-1.6f, 1, 3}, {2, 2, 1});  // a gap from x = -0.6 to 0.6
  staticBox({1.6f, 1, 3}, {2, 2, 1});
  addPlayer({0, 0.02f, 0});
  walk({0, -1, 3}, 2.0f);
  EXPECT_GT(feet().z, 4.0f);  // fits through
  ControllerDesc wide = world.controllerDesc(player);
  wide.radius = 0.8f;
  world.configureController(player, wide);
  EXPECT_EQ(world.controllerDesc(player).radius, 0.8f);
  world.setControllerPosition(player, {0, 0.02f, 0});
  walk({0, -1, 3}, 2.0f);
  // Now stuck where the wider capsule touches the two wall corners at x = +-0.6.
  EXPECT_NEAR(feet().z, 2.5f - std::sqrt(0.8f * 0.8f - 0.6f * 0.6f), 0.03f);
  auto ray = world.raycast({0, 1, -5}, {0, 0, 1}, 10, {kAllLayers, TriggerQuery::Ignore, {}});
  ASSERT_TRUE(ray);
  EXPECT_NEAR(ray->point.z, feet().z - 0.8f, 0.01f);
}

TEST_F(Controller, IgnoresItsOwnCollidersAndIsPushedOutOfIntruders) {
  floor(1);
  addPlayer({0, 0.02f, 0});
  // A kinematic body at the player's place, as the player object's own rigid body would be.
  Body own = dynamicBody({0, 1, 0}, box({0.8f, 1.8f, 0.8f}), 2, true);
  world.setControllerIgnore(player, [&](ColliderId c) { return c == own.collider; });
  walk({0, -1, 2}, 0.5f);
  EXPECT_NEAR(feet().z, 1.0f, 0.02f);
  // Something else appearing inside the capsule pushes it out sideways.
  world.setBodyPose(own.body, at({0, -5, 0}));
  staticBox({-0.4f, 1, 1}, {1, 4, 4}, 3);  // right face at x = 0.1, overlaps by 0.6
  world.moveController(player, {0, 0, 0}, 1.0f / 60);
  EXPECT_NEAR(feet().x, 0.6f, 0.02f);
  EXPECT_NEAR(feet().z, 1.0f, 0.02f);
}

/// A jump-and-gravity loop as the player's movement runs it: pressed to the ground while grounded,
/// a jump on each landing when `bounce` (as on the level that never stops jumping).
struct Hopper {
  Controller& test;
  float vy = 0.0f;
  void run(glm::vec3 walk, float seconds, bool bounce, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < int(std::lround(seconds / dt)); ++i) {
      bool grounded = test.world.controllerGrounded(test.player);
      if (grounded && vy < 0) vy = -2.0f;
      if (grounded && bounce) vy = std::sqrt(2 * 15.0f * 1.2f);
      vy -= 15.0f * dt;
      test.world.moveController(test.player, (walk + glm::vec3(0, vy, 0)) * dt, dt);
    }
  }
};

struct RimCase {
  const char* what;
  glm::vec2 offset;  ///< from the middle of the shaft
  glm::vec2 walk;    ///< input while it settles
};

TEST_F(Controller, SlidesOffARimItCannotStandOnAndNeverHangsThere) {
  // A 1.3-wide shaft through a block whose top is at 6.5: a 1.0-wide capsule dropped in off
  // the middle touches a rim with the edge of its rounded bottom, too far out to stand on.
  const float top = 6.5f, bottom = 4.6f, half = 0.65f;
  const float thick = top - bottom, mid = (top + bottom) / 2;
  staticBox({-half - 2, mid, 0}, {4, thick, 2 * half + 8}, 5);
  staticBox({half + 2, mid, 0}, {4, thick, 2 * half + 8}, 5);
  staticBox({0, mid, -half - 2}, {2 * half, thick, 4}, 5);
  staticBox({0, mid, half + 2}, {2 * half, thick, 4}, 5);
  floor();
  ControllerDesc d;
  d.center = {0, 1, 0};
  d.skinWidth = 0.08f;  // as on the player
  d.stepOffset = 0.3f;
  player = world.addController(d);
  const RimCase cases[] = {
      {"east of the middle, still", {0.19f, 0}, {0, 0}},
      {"north of the middle, still", {0, 0.19f}, {0, 0}},
      {"in a corner, still", {0.17f, 0.17f}, {0, 0}},
      {"pushed along the rim", {0.19f, 0}, {0, 0.3f}},
      {"pushed to the middle", {0.2f, 0}, {-0.5f, 0}},
  };
  for (const RimCase& c : cases) {
    SCOPED_TRACE(c.what);
    world.setControllerPosition(player, {c.offset.x, top + 0.5f, c.offset.y});
    Hopper{*this}.run({c.walk.x, 0, c.walk.y}, 0.8f, false);
    EXPECT_LT(feet().y, bottom) << "hangs at " << feet().x << " " << feet().y << " " << feet().z;
    Hopper{*this}.run({}, 1.0f, false);
    EXPECT_LT(feet().y, 0.1f);
  }
  // Walked onto the rim on purpose, the capsule steps out on top instead.
  world.setControllerPosition(player, {0.2f, top + 0.1f, 0});
  Hopper{*this}.run({4, 0, 0}, 1.0f, false);
  EXPECT_NEAR(feet().y, top, 0.1f);
  EXPECT_GT(feet().x, half + 0.2f);
}

}  // namespace
}  // namespace physics_test
