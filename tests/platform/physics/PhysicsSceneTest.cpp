/*
 * Runs physics through the engine's objects and components, checking transforms, ray hits and the
 * trigger and controller messages that reach an object. The fixture builds the objects and steps
 * the engine, and Contacts components log what they hear as "receiver enter other" or "receiver
 * leave other". Calling take() returns that log and empties it, so each check covers the events
 * since the last call. The order of the names matters, because it is the order in which the
 * handlers ran. Several tests change or replace the scene from inside a handler, while the events
 * of a step are still being handed out.
 */
#include "SceneFixture.h"

#include "platform/physics/MeshCollider.h"

namespace physics_scene_test {
namespace {

using Names = std::vector<std::string>;

TEST_F(Scene, BodiesFallOntoTheFloorKinematicOnesStayAndImpulsesPush) {
  floor();
  ObjectRef falling = body("Crate", {0, 3, 0}, {1, 1, 1});
  ObjectRef hanging = body("Spike", {3, 3, 0}, {0.2f, 1, 0.2f}, true);
  // Starts at its rest height, half of 1, so it is already lying on the floor when the push comes.
  ObjectRef pushed = body("Ball", {-3, 0.5f, 0}, {1, 1, 1});
  steps(150);
  EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(falling->transform().position().x, 0.0f, 0.01f);
  EXPECT_EQ(hanging->transform().position(), Vec3(3, 3, 0));
  // VelocityChange leaves mass out and shows in velocity() before the next step.
  pushed->getComponent<Rigidbody>()->addForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(pushed->getComponent<Rigidbody>()->velocity().z, 3.0f, 1e-4f);
  steps(25);
  EXPECT_GT(pushed->transform().position().z, 0.5f);
}

TEST_F(Scene, SettingTheTransformTeleportsADynamicBodyAtRest) {
  ObjectRef b = body("Crate", {0, 10, 0}, {1, 1, 1});
  steps(25);
  auto rb = b->getComponent<Rigidbody>();
  ASSERT_LT(rb->velocity().y, -4.0f);
  b->transform().setPosition({5, 20, 0});
  steps(1);
  EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-5f);
  // One step from rest gives about -0.2 units/s, while the speed from before the teleport was
  // beyond -4.
  EXPECT_GT(rb->velocity().y, -0.3f);  // one step of fall from rest
  EXPECT_NEAR(b->transform().position().y, 20.0f, 0.01f);
}

TEST_F(Scene, ABodyPassingThroughAZoneEntersAndLeavesOnceOnBothObjects) {
  ObjectRef zone = wall("Zone", {0, 5, 0}, {2, 1, 2}, true);
  zone->addComponent<Contacts>();
  ObjectRef b = body("Crate", {0, 8, 0}, {0.5f, 0.5f, 0.5f});
  b->addComponent<Contacts>();
  steps(100);
  // The zone is one unit thick, so the crate overlaps it for several steps, yet each side hears
  // one enter and one leave. Within a pair the zone's object is told first.
  EXPECT_EQ(take(), (Names{"Zone enter Crate", "Crate enter Zone", "Zone leave Crate", "Crate leave Zone"}));
}

TEST_F(Scene, ChildCollidersBelongToTheBodyAndEventsReachTheBodysObject) {
  floor();
  ObjectRef zone = wall("Zone", {0, 0, 0}, {3, 3, 3}, true);
  ObjectRef root = object("Body", {0, 0.7f, 0});
  // The body's object has no collider of its own. The arm's box is its child and becomes part of
  // this body.
  root->addComponent<Rigidbody>()->setIsKinematic(true);
  root->addComponent<Contacts>();
  ObjectRef arm = object("Arm", {0.5f, 0.7f, 0}, root);
  box(arm, {0.4f, 0.4f, 0.4f});
  arm->addComponent<Contacts>();
  steps(1);
  // The collider's own object hears first, then the object holding the body. The zone has no
  // Contacts, so it logs nothing.
  EXPECT_EQ(take(), (Names{"Arm enter Zone", "Body enter Zone"}));
  // Triggers are ignored here, or the ray would stop at the top of the zone at y = 1.5 instead of
  // reaching the arm.
  auto hit = physics.raycast({0.5f, 5, 0}, {0, -1, 0}, 10, kAllLayers, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject(), arm);
  EXPECT_EQ(hit->object, root);  // the body's object is "the hit object"
  EXPECT_TRUE(hit->rigidbody);
  (void)zone;
}

TEST_F(Scene, DisabledComponentsAndInactiveObjectsHearNothing) {
  ObjectRef zone = wall("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone->addComponent<Contacts>();
  // A second receiver on the same object, switched off. If it were still called, the line below
  // would appear twice.
  zone->addComponent<Contacts>()->setEnabled(false);
  ObjectRef crate = body("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  ObjectRef child = object("Label", {0, 0, 0}, crate);
  child->addComponent<Contacts>();  // no collider of its own: not a receiver
  steps(1);
  EXPECT_EQ(take(), (Names{"Zone enter Crate"}));
}

TEST_F(Scene, AHandlerThatLoadsASceneAtOnceEndsTheStepsDispatchSafely) {
  ObjectRef zone = wall("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto contacts = zone->addComponent<Contacts>();
  // All three start inside the zone, so a single step has three enters to hand out.
  for (const char* name : {"A", "B", "C"}) body(name, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // The load replaces the scene while the zone's own handler is still running, so the enters for B
  // and C must be dropped and the dispatch must not touch the old objects again.
  contacts->onEnter = [&](Collider&) {
    t.load(R"({"objects": [{"name": "Fresh", "components": [{"type": "BoxCollider"}]}]})");
  };
  steps(1);
  EXPECT_EQ(take(), (Names{"Zone enter A"}));
  // Further steps must bring neither the dropped enters nor leaves for the objects that went with
  // the old scene.
  steps(2);
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(engine.find("Fresh"));
  EXPECT_EQ(physics.raycast({0, 5, 0}, {0, -1, 0})->object->name, "Fresh");
}

// A way for an object to stop overlapping the zone. `make` gets the engine too, since destroying
// goes through it.
struct GoneCase {
  const char* name;
  void (*make)(Engine&, ObjectRef);
};

TEST_F(Scene, WhatLeavesAZoneByAnyWayGetsALeave) {
  const GoneCase cases[] = {
      {"deactivated", [](Engine&, ObjectRef o) { o->setActive(false); }},
      {"collider disabled", [](Engine&, ObjectRef o) { o->getComponent<BoxCollider>()->setEnabled(false); }},
      {"moved out", [](Engine&, ObjectRef o) { o->transform().setPosition({30, 0, 0}); }},
      {"destroyed", [](Engine& e, ObjectRef o) { e.destroy(o); }},
  };
  ObjectRef zone = wall("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone->addComponent<Contacts>();
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectRef b = body("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    b->addComponent<Contacts>();
    steps(1);
    EXPECT_EQ(take(), (Names{"Zone enter Crate", "Crate enter Zone"}));
    c.make(engine, b);
    // The second step is there to catch a leave that is reported twice.
    steps(2);
    // The zone always hears of it, once; the crate only while its object is still active.
    Names expected{"Zone leave Crate"};
    // Wrapping the literal in std::string compares the text; two char pointers would be compared
    // by address. The disabled collider is not an exception, because its object is still active
    // and hears the leave.
    if (c.name != std::string("deactivated") && c.name != std::string("destroyed"))
      expected.push_back("Crate leave Zone");
    EXPECT_EQ(take(), expected);
    // In the last case the object has been destroyed already, so this second call must do no harm.
    // The step and take() after it keep clean-up events out of the next case.
    engine.destroy(b);
    steps(1);
    take();
  }
}

TEST_F(Scene, AStepsLeavesComeBeforeItsEnters) {
  ObjectRef a = wall("A", {0, 0, 0}, {2, 2, 2}, true);
  ObjectRef b = wall("B", {10, 0, 0}, {2, 2, 2}, true);
  ObjectRef crate = body("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  crate->addComponent<Contacts>();
  steps(1);
  EXPECT_EQ(take(), (Names{"Crate enter A"}));
  // No step runs between leaving A and arriving in B, so both events fall into the same step and
  // their order can be checked.
  crate->transform().setPosition({10, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Names{"Crate leave A", "Crate enter B"}));
  (void)a;
  (void)b;
}

TEST_F(Scene, HandlersMayRebuildTheWorldInTheMiddleOfDispatch) {
  floor();
  ObjectRef p = player({0, 0.05f, 0});
  ObjectRef death = wall("Death", {0, 1, 0}, {2, 2, 2}, true);
  wall("Basket", {0, 1, 0}, {2, 2, 2}, true);  // met in the same step, after Death
  ObjectRef spike = body("Spike", {5, 3, 0}, {0.2f, 1, 0.2f}, true);
  ObjectRef corpse;
  // The handler holds references to the test's locals and changes the scene in three ways during
  // dispatch: it deactivates the receiver, creates a body and moves an inactive object.
  p->getComponent<Contacts>()->onEnter = [&](Collider& other) {
    if (other.gameObject() == death) {
      p->setActive(false);                            // the player dies...
      corpse = body("Corpse", {3, 2, 3}, {0.5f, 0.5f, 0.5f});  // ...leaving a body
      p->transform().setPosition({-5, 0.05f, 0});     // and is put back at the start
    } else {
      spike->getComponent<Rigidbody>()->setIsKinematic(false);
    }
  };
  steps(1);
  // Both player colliders (controller and trigger capsule) met both zones; once the first
  // handler switched the player off, the other three enters were dropped.
  EXPECT_EQ(take(), (Names{"Player enter Death"}));
  // The enters still waiting would have released the spike through the other branch, so its height
  // of 3 further down is a second proof that they were dropped.
  EXPECT_FALSE(p->activeInHierarchy());
  ASSERT_TRUE(corpse);
  steps(60);
  EXPECT_NEAR(corpse->transform().position().y, 0.25f, 0.03f);  // the new body fell
  EXPECT_NEAR(spike->transform().position().y, 3.0f, 1e-4f);     // never released
  p->setActive(true);  // respawn away from the zones: no events, controller at the start
  steps(1);
  EXPECT_TRUE(take().empty());
  auto cc = p->getComponent<CharacterController>();
  // The move presses the capsule down onto the floor, so that isGrounded() has a contact to
  // report. It also shows that the controller took over the position set while the object was
  // inactive.
  cc->move({0, -0.1f, 0});
  EXPECT_NEAR(p->transform().position().x, -5.0f, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
  // Into the basket now: the spike drops.
  p->transform().setPosition({0, 0.05f, 0});
  // With Death off, Basket is the one zone left at this place, so the player survives and the
  // other branch runs.
  death->setActive(false);
  steps(1);
  // Both player colliders meet it; the handler runs for each.
  EXPECT_EQ(take(), (Names{"Player enter Basket", "Player enter Basket"}));
  steps(60);
  // The handler ran twice, so the second setIsKinematic(false) must leave the falling spike alone.
  // It comes to rest at half its height of 1.
  EXPECT_NEAR(spike->transform().position().y, 0.5f, 0.05f);
}

// No step runs in this test: queries have to see a changed transform straight away.
TEST_F(Scene, MovedRotatedAndScaledStaticCollidersAreFoundWhereTheyAre) {
  ObjectRef button = wall("Button", {0, 0, 0}, {1, 0.2f, 1});
  button->transform().setPosition({4, 0, 0});
  auto hit = physics.raycast({4, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, button);
  EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
  button->transform().setLocalScale({1, 10, 1});
  // The height of 0.2 times 10 is 2, so the top is at y = 1.
  EXPECT_NEAR(physics.raycast({4, 5, 0}, {0, -1, 0})->point.y, 1.0f, 1e-3f);
  button->transform().setEulerAngles({0, 0, 90});  // now 2 wide along x
  // The turn lays that height of 2 along x, from 3 to 5 around the centre at 4.
  EXPECT_NEAR(physics.raycast({0, 0, 0}, {1, 0, 0})->point.x, 3.0f, 1e-3f);
}

// Bit n of the mask admits layer n. An empty expected name means that the ray must hit nothing.
struct MaskCase {
  const char* name;
  uint32_t mask;
  const char* expected;
};

// The three walls stand one behind another at z = 2, 4 and 6, so the ray names the nearest one
// whose layer the mask lets through.
TEST_F(Scene, LayerMasksFilterRaysAndTheSceneSetsTheMatrix) {
  const MaskCase cases[] = {
      {"default layers skip layer 2", kDefaultLayers, "Wall"},
      {"everything", kAllLayers, "Glass"},
      {"only 22", 1u << 22, "Body"},
      {"nothing", 0u, ""},
  };
  ObjectRef glass = wall("Glass", {0, 0, 2}, {2, 2, 0.2f});
  glass->setLayer(2);
  wall("Wall", {0, 0, 4}, {2, 2, 0.2f});
  ObjectRef corpse = wall("Body", {0, 0, 6}, {2, 2, 0.2f});
  corpse->setLayer(22);
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, INFINITY, c.mask);
    EXPECT_EQ(hit ? hit->object->name : "", c.expected);
  }
}

TEST_F(Scene, ControllerWalksSlidesClimbsAndIsGroundedAsTheRoomAllows) {
  floor();
  wall("Wall", {0, 1, 5}, {20, 2, 0.2f});        // thin wall ahead, faces at 4.9 / 5.1
  wall("LowStep", {-6, 0.1f, 2}, {2, 0.2f, 2});  // 0.2: under the 0.3 step offset
  wall("HighStep", {6, 0.25f, 2}, {2, 0.5f, 2}); // 0.5: over it
  ObjectRef p = player({0, 0.05f, 0});
  auto cc = p->getComponent<CharacterController>();
  auto walk = [&](Vec3 velocity, int frames) {
    // The engine's frame comes first and the move second, as in a game loop, so each move meets
    // the world as the frame left it.
    for (int i = 0; i < frames; ++i) {
      engine.frame(1.0 / 60);
      cc->move(velocity / 60.0f);
    }
  };
  // Each move asks for a full unit, five times the wall's thickness, so checking just the end
  // position could miss the wall. The capsule's radius of 0.5 stops it at 4.4.
  walk({0, -2, 60}, 30);  // 60 units/s into the 0.2 wall
  EXPECT_NEAR(p->transform().position().z, 4.9f - 0.5f, 0.05f);
  // Half a second at 4 units/s gives 2 units along x, while the part into the wall is lost.
  walk({4, -2, 4}, 30);   // diagonally along it: slides
  EXPECT_NEAR(p->transform().position().z, 4.9f - 0.5f, 0.05f);
  EXPECT_NEAR(p->transform().position().x, 2.0f, 0.1f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->velocity().x, 4.0f, 0.1f);

  p->transform().setPosition({-6, 0.05f, 0});
  // 40 frames cover about 2.7 units, enough to pass the step's edge at z = 1 and still be on top
  // of it, as it ends at z = 3.
  walk({0, -2, 4}, 40);
  EXPECT_NEAR(p->transform().position().y, 0.2f, 0.04f);  // up on the low step
  p->transform().setPosition({6, 0.05f, 0});
  walk({0, -2, 4}, 40);
  EXPECT_LT(p->transform().position().y, 0.06f);          // not on the high one
  // Stopped by the face at z = 1, one radius short of it.
  EXPECT_NEAR(p->transform().position().z, 1.0f - 0.5f, 0.05f);

  p->transform().setPosition({0, 5, 0});
  cc->move({0, -0.05f, 0});
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(Scene, ControllerHitsReachItsObjectAndNameThePushedBody) {
  floor();
  ObjectRef crate = body("Crate", {0, 0.5f, 1.5f}, {1, 1, 1});
  ObjectRef p = player({0, 0.05f, 0});
  // A pusher that does what the game's body pusher does with the hit.
  auto contacts = p->getComponent<Contacts>();
  auto cc = p->getComponent<CharacterController>();
  // The crate's face is at z = 1 and the capsule reaches 0.5 ahead, so a move of 0.6 just touches
  // it.
  cc->move({0, -0.05f, 0.6f});
  // Points into the list of hits, so it stays valid only while no further hit is added; the
  // controller is not moved again after this.
  ControllerHit* pushedHit = nullptr;
  for (ControllerHit& h : contacts->hits)
    if (h.rigidbody) pushedHit = &h;
  ASSERT_NE(pushedHit, nullptr);
  EXPECT_EQ(pushedHit->gameObject, crate);
  EXPECT_EQ(pushedHit->controller, cc);
  EXPECT_GT(pushedHit->moveDirection.z, 0.9f);
  // Pushes through the body named in the hit, which shows that the hit leads to the real component
  // and not just to a name.
  pushedHit->rigidbody->addForce(Vec3(0, 0, 2), ForceMode::Impulse);
  steps(10);
  EXPECT_GT(crate->transform().position().z, 1.6f);
  // The controller never hits its own trigger capsule or kinematic body.
  for (const ControllerHit& h : contacts->hits) EXPECT_NE(h.gameObject, p);
}

TEST_F(Scene, AControllerCrossingAZoneFastStillEntersAndLeaves) {
  floor();
  ObjectRef zone = wall("Zone", {0, 1, 5}, {6, 2, 0.3f}, true);
  zone->addComponent<Contacts>();
  ObjectRef p = player({0, 0.05f, 0});
  // With the trigger capsule on as well, the zone would meet two colliders of the player and the
  // events would come twice.
  p->getComponent<CapsuleCollider>()->setEnabled(false);  // only the controller itself
  auto cc = p->getComponent<CharacterController>();
  for (int i = 0; i < 20; ++i) {
    engine.frame(1.0 / 60);
    // Each move covers about 0.83 units. The zone and the capsule together span 1.3, so the
    // overlap lasts a frame or two and could fall between two physics steps.
    cc->move(Vec3(0, -0.5f, 50) / 60.0f);
  }
  EXPECT_GT(p->transform().position().z, 10.0f);
  EXPECT_EQ(take(), (Names{"Zone enter Player", "Player enter Zone", "Zone leave Player", "Player leave Zone"}));
}

TEST_F(Scene, QueriesCanSkipAnObjectAndItsChildren) {
  ObjectRef p = player({0, 0, 0});
  ObjectRef hand = object("Hand", {0, 1, 0.6f}, p);
  box(hand, {0.3f, 0.3f, 0.3f});
  wall("Wall", {0, 1, 5}, {4, 4, 1});
  EXPECT_EQ(physics.raycast({0, 1, 0}, {0, 0, 1})->object, p);
  // The last argument leaves out the player together with its children. Skipping the player alone
  // would still stop the ray at the hand, at z = 0.45.
  EXPECT_EQ(physics.raycast({0, 1, 0}, {0, 0, 1}, INFINITY, kAllLayers, TriggerQuery::Include, p)
                ->object->name, "Wall");
  // The same sphere finds three colliders without the skip, so an empty result here comes from the
  // skip and not from a misplaced sphere.
  EXPECT_FALSE(physics.checkSphere({0, 1, 0.6f}, 0.4f, kAllLayers, TriggerQuery::Include, p));
  EXPECT_EQ(physics.overlapSphere({0, 1, 0.6f}, 0.4f).size(), 3u);  // controller, capsule, hand
}

TEST_F(Scene, ASceneSectionSetsGravityAndTheLayerMatrix) {
  t.load(R"({"physics": {"gravity": [0, -3, 0], "ignoreLayerCollisions": [[0, 22]]},
             "objects": [{"name": "Floor", "position": [0, -0.5, 0],
                          "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}]})");
  EXPECT_EQ(physics.gravity(), Vec3(0, -3, 0));
  // The file lists the pair as 0, 22; asking for 22, 0 checks that it holds both ways.
  EXPECT_FALSE(physics.layersCollide(22, 0));
  EXPECT_TRUE(physics.layersCollide(22, 1));
  ObjectRef corpse = body("Corpse", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  // The layer changes after the body was made, so the matrix must apply to its present layer. The
  // floor stays on layer 0.
  corpse->setLayer(22);
  steps(100);
  EXPECT_LT(corpse->transform().position().y, -1.0f);  // through the floor
  ASSERT_TRUE(engine.find("Floor"));
  // 40 is not a valid layer, as a mask has 32 bits. The file has an empty object list, so finding
  // Floor afterwards shows it was refused before the old scene was cleared.
  EXPECT_THROW(t.load(R"({"physics": {"ignoreLayerCollisions": [[0, 40]]}, "objects": []})"),
               SceneError);
  EXPECT_TRUE(engine.find("Floor"));  // the refused file left the scene alone
}

}  // namespace
}  // namespace physics_scene_test
