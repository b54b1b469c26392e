/*
 * Checks the ray, sphere-cast and sphere-overlap queries of the physics world against small scenes
 * whose hits can be worked out by hand. A test places props through the fixture, gives each a tag,
 * then queries and compares tags, distances or collider ids. The world is not stepped here, so the
 * queries must see colliders as soon as they are added. Filters combine a layer mask, a trigger
 * rule and an optional per-collider predicate.
 */
#include "WorldFixture.h"

namespace physics_test {
namespace {

using Queries = World;

TEST_F(Queries, RaysReportTheClosestHitWithPointNormalAndDistance) {
  // Sizes are full extents, so this box's near face is at z = 5 - 0.5 = 4.5. The distance is in
  // world units even though the direction passed below has length 2.
  staticBox({0, 0, 5}, {2, 2, 1}, 1);
  staticBox({0, 0, 8}, {2, 2, 1}, 2);
  auto hit = world.raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 1u);
  EXPECT_FALSE(hit->body);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));  // too short
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, INFINITY));  // "unlimited"
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 10));    // no direction: no hit, no crash
}

struct MaskCase {
  const char* name;
  uint32_t mask;
  uint64_t expected;  // tag of the first hit, 0 for none
};

TEST_F(Queries, LayerMasksFilterRays) {
  const MaskCase cases[] = {
      {"all", kAllLayers, 1},
      {"default layers skip layer 2", kDefaultLayers, 3},
      {"only 31", 1u << 31, 31},
      {"only 3 and 31", (1u << 3) | (1u << 31), 3},
      {"none", 0u, 0},
  };
  staticBox({0, 0, 2}, {2, 2, 0.5f}, 1, 2);
  staticBox({0, 0, 4}, {2, 2, 0.5f}, 3, 3);
  staticBox({0, 0, 6}, {2, 2, 0.5f}, 31, 31);
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, {c.mask, TriggerQuery::Include, {}});
    // A miss is folded into 0, so the boxes here need nonzero tags to be told apart from no hit.
    EXPECT_EQ(hit ? hit->colliderTag : 0u, c.expected);
  }
}

TEST_F(Queries, TriggersAreIncludedOrIgnoredAsAsked) {
  trigger({0, 0, 2}, {2, 2, 0.5f}, 10);
  staticBox({0, 0, 4}, {2, 2, 0.5f}, 20);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->colliderTag, 10u);  // included by default
  QueryFilter solid{kAllLayers, TriggerQuery::Ignore, {}};
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, solid)->colliderTag, 20u);
  EXPECT_EQ(world.sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100, solid)->colliderTag, 20u);
  // The probe spans z = 1.5 to 2.5 and the solid box starts at 3.75, so only the trigger can be
  // counted.
  EXPECT_EQ(world.overlapSphere({0, 0, 2}, 0.5f).size(), 1u);
  EXPECT_TRUE(world.overlapSphere({0, 0, 2}, 0.5f, solid).empty());
}

TEST_F(Queries, AProbeCanSkipAnObjectAndItsChildren) {
  // The player's body with a child collider; a probe from inside must see past both.
  Body player = dynamicBody({0, 1, 0}, capsule(0.5f, 2), 1, true);
  ColliderDesc hand;
  hand.shape = sphere(0.2f);
  hand.body = player.body;
  hand.pose = at({0, 0, 0.6f});
  hand.userTag = 2;
  world.addCollider(hand);
  staticBox({0, 1, 5}, {2, 2, 1}, 3);
  // Returning true keeps the collider. Comparing the owning body rather than the collider id drops
  // the capsule and the hand with one test.
  auto notMine = [&](ColliderId c) { return world.colliderBody(c) == player.body; };
  EXPECT_EQ(world.raycast({0, 1, -3}, {0, 0, 1}, 100)->colliderTag, 1u);
  EXPECT_EQ(world.raycast({0, 1, 0}, {0, 0, 1}, 100, {kAllLayers, TriggerQuery::Include, notMine})
                ->colliderTag, 3u);
  EXPECT_EQ(world.sphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, 100,
                             {kAllLayers, TriggerQuery::Include, notMine})->colliderTag, 3u);
  EXPECT_TRUE(world.overlapSphere({0, 1, 0.6f}, 0.3f, {kAllLayers, TriggerQuery::Include, notMine})
                  .empty());
  EXPECT_EQ(world.overlapSphere({0, 1, 0.6f}, 0.3f).size(), 2u);
}

TEST_F(Queries, SphereCastsStopWhereTheSphereTouches) {
  floor(1);
  auto hit = world.sphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 1u);
  // The distance is the travel of the sphere's centre, 5 - 0.5 = 4.5, while the hit point lies on
  // the floor's surface.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  EXPECT_FALSE(world.sphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 4.4f));
  // A sphere that passes beside a wall misses it; a wider one does not.
  staticBox({2, 5, 5}, {1, 1, 1}, 2);
  // The wall's side is at x = 2 - 0.5 = 1.5: radius 1.0 stays clear of it, radius 1.6 reaches it.
  EXPECT_FALSE(world.sphereCast({0, 5, 0}, 1.0f, {0, 0, 1}, 10));
  EXPECT_EQ(world.sphereCast({0, 5, 0}, 1.6f, {0, 0, 1}, 10)->colliderTag, 2u);
}

TEST_F(Queries, SphereOverlapsListEveryTouchedColliderInCreationOrder) {
  ColliderId a = staticBox({-1, 0, 0}, {1, 1, 1}, 1);
  Body b = dynamicBody({1, 0, 0}, sphere(0.5f), 2, true);
  ColliderId c = staticBox({0, 1.2f, 0}, {1, 1, 1}, 3);
  staticBox({0, 5, 0}, {1, 1, 1}, 4);  // out of reach
  // The nearest surfaces are 0.5, 0.5 and 0.7 away. The body's collider sits between two static
  // ones to show that the order ignores their kind.
  EXPECT_EQ(world.overlapSphere({0, 0, 0}, 0.8f), (std::vector<ColliderId>{a, b.collider, c}));
  EXPECT_TRUE(world.checkSphere({0, 0, 0}, 0.8f));
  EXPECT_FALSE(world.checkSphere({0, 0, 0}, 0.45f));  // the nearest faces are 0.5 away
  EXPECT_FALSE(world.checkSphere({0, 0, 0}, -1.0f));
}

TEST_F(Queries, TheGroundCheckOfTheMovementCodeSeesTheFloorAndNotATriggerUnderfoot) {
  // Sphere of radius 0.5 centred 0.14 above the feet, ground layers only, no triggers.
  floor(1);
  trigger({0, 3, 0}, {4, 1, 4}, 2);
  QueryFilter ground{1u << 0, TriggerQuery::Ignore, {}};
  EXPECT_TRUE(world.checkSphere({0, 0.02f + 0.14f, 0}, 0.5f, ground));
  // This probe overlaps the trigger, which spans y = 2.5 to 3.5, but is far above the floor, so
  // only ignoring triggers gives false.
  EXPECT_FALSE(world.checkSphere({0, 3.0f + 0.14f, 0}, 0.5f, ground));
  EXPECT_FALSE(world.checkSphere({0, 0.02f + 0.14f, 0}, 0.5f, {1u << 4, TriggerQuery::Ignore, {}}));
}

}  // namespace
}  // namespace physics_test
