/*
 * Checks the enter and leave events that stepping the world returns for pairs of a trigger and
 * another collider. Each test sets up overlapping or moving props, steps, and compares the events
 * as text of the form "enter triggerTag/otherTag". Events report a change between one step and the
 * next, so a pair that stays together is silent, and edits made between steps show up only at the
 * following step. Exact list comparisons therefore check order and the absence of extra events as
 * well.
 */
#include "WorldFixture.h"

namespace physics_test {
namespace {

using Triggers = World;
using Names = std::vector<std::string>;

TEST_F(Triggers, ABodyFallingThroughEntersAndLeavesOnce) {
  // The trigger spans y = 4.5 to 5.5, so the ball touches it while its centre is between 5.75 and
  // 4.25. With no floor it falls on through, which gives the one leave.
  trigger({0, 5, 0}, {2, 1, 2}, 100);
  Body b = dynamicBody({0, 8, 0}, sphere(0.25f), 7);
  EXPECT_EQ(describe(run(100)), (Names{"enter 100/7", "leave 100/7"}));
  EXPECT_LT(world.bodyPose(b.body).position.y, 0.0f);
}

TEST_F(Triggers, PairsNeedABodyOrAControllerOnOneSide) {
  trigger({0, 0, 0}, {2, 2, 2}, 100);
  staticBox({0, 0, 0}, {1, 1, 1}, 1);           // static in static trigger: nothing
  trigger({0.5f, 0, 0}, {2, 2, 2}, 101);        // two static triggers: nothing
  Body k = dynamicBody({0, 0, 0}, box({1, 1, 1}), 2, true);  // kinematic body: both triggers
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/2", "enter 101/2"}));
  EXPECT_TRUE(world.step().empty());
  (void)k;
}

TEST_F(Triggers, LeavesComeBeforeEntersAndEachGroupInCreationOrder) {
  ColliderId first = trigger({0, 0, 0}, {2, 2, 2}, 100);
  trigger({10, 0, 0}, {2, 2, 2}, 200);
  Body a = dynamicBody({0, 0, 0}, sphere(0.3f), 1, true);
  Body b = dynamicBody({10, 0, 0}, sphere(0.3f), 2, true);
  Body c = dynamicBody({50, 0, 0}, sphere(0.3f), 3, true);
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/1", "enter 200/2"}));
  // Swap a and b, bring c in: set in reverse of creation order on purpose.
  world.setBodyPose(c.body, at({0, 0.5f, 0}));
  // Both b and c fit in the first trigger, at y = -0.5 and 0.5. Although c was moved first, the
  // events below list b before it, so the order of the calls does not matter.
  world.setBodyPose(b.body, at({0, -0.5f, 0}));
  world.setBodyPose(a.body, at({10, 0, 0}));
  EXPECT_EQ(describe(world.step()),
            (Names{"leave 100/1", "leave 200/2", "enter 100/2", "enter 100/3", "enter 200/1"}));
  auto events = world.step();
  EXPECT_TRUE(events.empty());
  // Only the pairs of this trigger end; body a stays in the second one and causes no event.
  world.setColliderEnabled(first, false);  // a trigger that goes away lets go of what it held
  EXPECT_EQ(describe(world.step()), (Names{"leave 100/2", "leave 100/3"}));
}

// The change is a plain function pointer, so the lambdas in the table cannot capture and get the
// world and the body as arguments.
struct GoneCase {
  const char* name;
  void (*make)(PhysicsWorld&, const World::Body&);
};

TEST_F(Triggers, ABodyThatIsMovedOutDisabledOrRemovedLeavesAtTheNextStep) {
  const GoneCase cases[] = {
      {"moved out", [](PhysicsWorld& w, const Body& b) { w.setBodyPose(b.body, at({30, 0, 0})); }},
      {"collider disabled", [](PhysicsWorld& w, const Body& b) { w.setColliderEnabled(b.collider, false); }},
      {"body disabled", [](PhysicsWorld& w, const Body& b) { w.setBodyEnabled(b.body, false); }},
      {"collider removed", [](PhysicsWorld& w, const Body& b) { w.removeCollider(b.collider); }},
      {"made static by removing the body", [](PhysicsWorld& w, const Body& b) { w.removeBody(b.body); }},
      {"layer no longer meets", [](PhysicsWorld& w, const Body& b) { w.setBodyLayer(b.body, 5); }},
  };
  // Prepares the layer case: a body moved to layer 5 stops meeting the trigger on layer 0. The
  // other cases stay on layer 0 and are unaffected.
  world.setLayersCollide(0, 5, false);
  trigger({0, 0, 0}, {4, 4, 4}, 100);
  uint64_t tag = 1;
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh body with its own tag per case ensures that a leave held over from an earlier case
    // cannot pass for this one.
    Body b = dynamicBody({0, 0, 0}, sphere(0.3f), tag, true);
    EXPECT_EQ(describe(world.step()), (Names{"enter 100/" + std::to_string(tag)}));
    c.make(world, b);
    EXPECT_EQ(describe(world.step()), (Names{"leave 100/" + std::to_string(tag)}));
    EXPECT_TRUE(world.step().empty());
    ++tag;
    // Body and collider are removed separately, since a collider can outlive its body as a static
    // one. In the two removal cases one of these calls gets an id that is already gone.
    world.removeBody(b.body);
    world.removeCollider(b.collider);
  }
}

TEST_F(Triggers, AColliderSwitchedOffAndOnInsideEntersAgain) {
  trigger({0, 0, 0}, {4, 4, 4}, 100);
  Body b = dynamicBody({0, 0, 0}, sphere(0.3f), 1, true);
  // Uses up the first enter event so that the checks below see only what the switching causes.
  world.step();
  world.setColliderEnabled(b.collider, false);
  world.setColliderEnabled(b.collider, true);  // within one step: nothing to tell
  EXPECT_TRUE(world.step().empty());
  world.setColliderEnabled(b.collider, false);
  EXPECT_EQ(describe(world.step()), (Names{"leave 100/1"}));
  world.setColliderEnabled(b.collider, true);
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/1"}));
}

TEST_F(Triggers, ATriggerOnADynamicBodyFollowsItAndMeetsStaticGeometry) {
  floor(1);
  Body b = dynamicBody({0, 3, 0}, box({1, 1, 1}), 10);
  ColliderDesc zone;
  zone.shape = sphere(0.8f);
  zone.body = b.body;
  zone.trigger = true;
  zone.userTag = 11;
  ColliderId zoneId = world.addCollider(zone);
  EXPECT_TRUE(world.colliderIsTrigger(zoneId));
  // The sphere reaches the floor when the body is at y = 0.8, before the box lands at 0.5, and it
  // stays in contact, so there is one enter and no leave.
  auto events = run(150);
  // The body's own solid box never pairs with its own trigger.
  EXPECT_EQ(describe(events), (Names{"enter 11/1"}));
  auto bounds = world.colliderBounds(zoneId);
  ASSERT_TRUE(bounds);
  EXPECT_NEAR(bounds->first.y, 0.5f - 0.8f, 0.05f);
  // A trigger is no obstacle: the body rests on its box, not on the larger sphere.
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 0.5f, 0.03f);
}

TEST_F(Triggers, ABodysColliderMadeATriggerAtRunTimeStopsHoldingItUp) {
  floor(1);
  Body b = dynamicBody({0, 0.5f, 0}, box({1, 1, 1}), 10);
  run(10);
  ASSERT_NEAR(world.bodyPose(b.body).position.y, 0.5f, 0.02f);
  world.setColliderTrigger(b.collider, true);
  EXPECT_EQ(describe(run(1)), (Names{"enter 10/1"}));  // now a trigger touching the floor
  // The events of these steps are dropped. The floor slab spans y = -1 to 0, so the box still
  // overlaps it until its centre passes -1.5, and the leave is expected only after the move below.
  // Running many more steps here would lose that leave.
  run(30);
  EXPECT_LT(world.bodyPose(b.body).position.y, -1.0f);  // nothing solid left on the body
  auto hit = world.raycast({0, 10, 0}, {0, -1, 0}, 20, {kAllLayers, TriggerQuery::Include, {}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->colliderTag, 1u);  // the floor: the falling trigger is below it
  // Moved clear of the floor before it becomes solid, so it falls and lands instead of starting
  // inside the slab.
  world.setBodyPose(b.body, at({0, 3, 0}));
  world.setColliderTrigger(b.collider, false);  // solid again: lands
  auto events = describe(run(100));
  EXPECT_EQ(events, (Names{"leave 10/1"}));
  EXPECT_NEAR(world.bodyPose(b.body).position.y, 0.5f, 0.03f);
}

TEST_F(Triggers, TwoTriggersMakeOneEventPerPair) {
  trigger({0, 0, 0}, {2, 2, 2}, 100);
  Body b = dynamicBody({0, 0, 0}, box({1, 1, 1}), 10, true);
  ColliderDesc zone;
  zone.shape = sphere(0.5f);
  zone.body = b.body;
  zone.trigger = true;
  zone.userTag = 11;
  world.addCollider(zone);
  // The static trigger and the zone are both triggers, yet the pair is reported once, under the
  // one created first, with no mirrored "enter 11/100". The body's own box and zone make no pair.
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/10", "enter 100/11"}));
}

TEST_F(Triggers, TheLayerMatrixAppliesToTriggers) {
  trigger({0, 0, 0}, {2, 2, 2}, 100, 3);
  dynamicBody({0, 0, 0}, sphere(0.3f), 1, true, 4);
  world.setLayersCollide(3, 4, false);
  EXPECT_TRUE(world.step().empty());
  // Nothing moves between the two steps; the matrix change alone must be enough to start the pair.
  world.setLayersCollide(3, 4, true);
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/1"}));
}

TEST_F(Triggers, BoundsOverlapIsNotEnough) {
  // A sphere in the corner of a box trigger's bounds, outside the box itself once rotated.
  ColliderDesc d;
  d.shape = box({2, 2, 2});
  d.pose = {{0, 0, 0}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))};
  d.trigger = true;
  d.userTag = 100;
  world.addCollider(d);
  // Turned by 45 degrees, the box has bounds reaching 1.41 along x and z, which contain this
  // centre. Along the diagonal the centre is 1.70 out and the box face is at 1, leaving a gap of
  // 0.70 against a radius of 0.2.
  Body b = dynamicBody({1.2f, 0, 1.2f}, sphere(0.2f), 1, true);
  EXPECT_TRUE(world.step().empty());
  world.setBodyPose(b.body, at({0.9f, 0, 0}));
  EXPECT_EQ(describe(world.step()), (Names{"enter 100/1"}));
}

// The last argument of the change is the origin of the case's own spot, so new poses are given
// relative to it. The flag says whether the pair must end at the next step.
struct RestingCase {
  const char* name;
  void (*change)(PhysicsWorld&, const World::Body& body, ColliderId trigger, glm::vec3 at);
  bool leaves;
};

// Resting pairs keep last step's answer; each change below must still be seen at the next step.
// The layer matrix case comes last: it reaches every pair.
TEST_F(Triggers, ARestingPairSeesEveryChangeOfEitherSide) {
  const RestingCase cases[] = {
      {"nothing changes", [](PhysicsWorld&, const Body&, ColliderId, glm::vec3) {}, false},
      {"body placed out",
       [](PhysicsWorld& w, const Body& b, ColliderId, glm::vec3 o) { w.setBodyPose(b.body, at(o + glm::vec3(5, 0.5f, 0))); }, true},
      {"body woken", [](PhysicsWorld& w, const Body& b, ColliderId, glm::vec3) { w.wakeBody(b.body); }, false},
      {"trigger moved off",
       [](PhysicsWorld& w, const Body&, ColliderId t, glm::vec3 o) { w.setColliderPose(t, at(o + glm::vec3(0, 0.5f, 9)), glm::vec3(1)); },
       true},
      // The corner of the box reaches the trigger; a ball of the same bounds does not.
      {"shape swapped for one of the same bounds",
       [](PhysicsWorld& w, const Body& b, ColliderId, glm::vec3) { w.setColliderShape(b.collider, sphere(0.5f)); }, true},
      {"trigger shrunk",
       [](PhysicsWorld& w, const Body&, ColliderId t, glm::vec3) { w.setColliderShape(t, box({0.05f, 0.05f, 0.05f})); }, true},
      {"layer of the body", [](PhysicsWorld& w, const Body& b, ColliderId, glm::vec3) { w.setBodyLayer(b.body, 5); }, true},
      {"collider off", [](PhysicsWorld& w, const Body& b, ColliderId, glm::vec3) { w.setColliderEnabled(b.collider, false); },
       true},
      {"trigger off", [](PhysicsWorld& w, const Body&, ColliderId t, glm::vec3) { w.setColliderEnabled(t, false); }, true},
      {"layer matrix", [](PhysicsWorld& w, const Body&, ColliderId, glm::vec3) { w.setLayersCollide(0, 0, false); }, true},
  };
  world.setLayersCollide(0, 5, false);
  // Must lie under every spot: the origins are 30 apart, from x = -40 to 230 for the ten cases,
  // and this floor reaches 500 each way.
  staticBox({0, -0.5f, 0}, {1000, 1, 1000}, 2);
  const size_t n = std::size(cases);
  std::vector<ColliderId> triggers;
  std::vector<Body> bodies;
  Names entered;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 o(float(i) * 30.0f - 40.0f, 0, 0);
    // The trigger spans 0.4 to 0.7 in x and z and 0.9 to 1.2 in y, so it overlaps just the box's
    // top corner at (0.5, 1, 0.5). A ball of radius 0.5 misses it, as its nearest point is 0.69
    // from the centre. Shrunk to 0.05 it starts at 0.525, outside the box.
    triggers.push_back(trigger(o + glm::vec3(0.55f, 1.05f, 0.55f), {0.3f, 0.3f, 0.3f}, 100 + i));
    bodies.push_back(dynamicBody(o + glm::vec3(0, 0.5f, 0), box({1, 1, 1}), 1 + i));
    entered.push_back("enter " + std::to_string(100 + i) + "/" + std::to_string(1 + i));
  }
  EXPECT_EQ(describe(run(300)), entered) << "a body asleep in a trigger stays in it";
  for (size_t i = 0; i < n; ++i) {
    const RestingCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // The change must hit a sleeping body, otherwise the case would not test a kept answer.
    ASSERT_FALSE(world.bodyAwake(bodies[i].body)) << "the box comes to rest";
    EXPECT_TRUE(run(3).empty());
    // The origin must follow the same formula as in the setup loop.
    c.change(world, bodies[i], triggers[i], glm::vec3(float(i) * 30.0f - 40.0f, 0, 0));
    // Normally a case ends its own pair or none. The matrix case also ends earlier pairs that were
    // left intact, here cases 0 and 2, giving "leave 100/1", "leave 102/3", "leave 109/10". It is
    // picked by its name, so renaming it in the table changes the expectation.
    Names expected;
    if (c.leaves)
      for (size_t k = (std::string(c.name) == "layer matrix" ? 0 : i); k <= i; ++k)
        if (k == i || !cases[k].leaves)
          expected.push_back("leave " + std::to_string(100 + k) + "/" + std::to_string(1 + k));
    EXPECT_EQ(describe(run(1)), expected);
  }
}

}  // namespace
}  // namespace physics_test
