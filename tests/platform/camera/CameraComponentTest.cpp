/*
 * Exercises the camera components, the choice of main and drawing camera, and the rig system that
 * moves the main camera, all inside a real Engine. The fixture adds the systems and registers the
 * camera types before a test loads its scene from JSON text. Tests that involve a rig then step
 * engine.frame() and read the pose back from the object named "Main Camera". Changes made to a
 * component between frames show up in the pose after the next frame.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CameraTestSupport.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/CameraTypes.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

using namespace platform;
using camera_testing::expectNear;

namespace {

// GoogleTest builds a new fixture for each test, so no scene or rig state carries over. The engine
// must stay declared first, because the two references are initialised from it.
struct CameraScene : ::testing::Test {
  Engine engine;
  Input& input = engine.addSystem<Input>();
  CameraRigSystem& rigs = engine.addSystem<CameraRigSystem>();

  CameraScene() {
    registerCameraTypes(engine.types());
    input.setScreenSize({800, 600});
  }
  // Takes the inside of the "objects" array, so several objects are passed as one comma-separated
  // text.
  void load(const std::string& objects) {
    engine.loadSceneText("cameras.json", "{ \"objects\": [" + objects + "] }", "Cameras");
  }
  // Both pose helpers look the object up by name on each call and use the result unchecked, so the
  // loaded scene must contain "Main Camera".
  Vec3 cameraPosition() { return engine.find("Main Camera")->transform().position(); }
  Quat cameraRotation() { return engine.find("Main Camera")->transform().rotation(); }
};

// The head ends up at (2, 1.375, 1) in the world and, with yaw 90, looks along +x. The text has no
// trailing comma, so tests append further objects by starting with one.
constexpr const char* kPlayer = R"(
  { "name": "Player", "position": [2, 0, 1], "rotation": [0, 90, 0], "children": [
    { "name": "Head", "position": [0, 1.375, 0] } ] },
  { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] })";

}  // namespace

TEST_F(CameraScene, SceneFilesSetEveryField) {
  load(R"({ "name": "Main Camera", "tag": "MainCamera", "components": [
      { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.05, "farClipPlane": 250,
        "backgroundColor": [0.1, 0.2, 0.3, 1], "depth": 2 } ] },
    { "name": "Rig", "components": [ { "type": "VirtualCamera", "follow": "Main Camera", "priority": 3,
        "cameraDistance": 3.3, "dampingIntoCollision": 3, "dampingFromCollision": 2, "cameraRadius": 0.25,
        "collideAgainst": 5, "dutch": 90 } ] })");
  auto cam = engine.find("Main Camera")->getComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.05f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 250);
  EXPECT_EQ(cam->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(cam->depth, 2);
  auto rig = engine.find("Rig")->getComponent<VirtualCamera>();
  // The file holds only a name; loading has to turn it into a reference to the object itself.
  EXPECT_EQ(rig->follow, engine.find("Main Camera"));
  EXPECT_EQ(rig->priority, 3);
  EXPECT_FLOAT_EQ(rig->cameraDistance, 3.3f);
  EXPECT_FLOAT_EQ(rig->dampingIntoCollision, 3);
  EXPECT_FLOAT_EQ(rig->dampingFromCollision, 2);
  EXPECT_FLOAT_EQ(rig->cameraRadius, 0.25f);
  EXPECT_EQ(rig->collideAgainst, 5);
  EXPECT_FLOAT_EQ(rig->dutch, 90);
}

TEST_F(CameraScene, MainCameraIsTheEnabledCameraOnAnActiveTaggedObject) {
  // The first three objects each miss one condition: an active object, an enabled camera, the tag.
  // The third is still a candidate for drawing(), where its depth of 5 beats the tagged camera.
  load(R"({ "name": "Off", "tag": "MainCamera", "active": false, "components": [ { "type": "Camera" } ] },
    { "name": "Disabled", "tag": "MainCamera", "components": [ { "type": "Camera", "enabled": false } ] },
    { "name": "Untagged", "components": [ { "type": "Camera", "depth": 5 } ] },
    { "name": "Main", "tag": "MainCamera", "components": [ { "type": "Camera" } ] })");
  ASSERT_TRUE(Camera::main(engine));
  EXPECT_EQ(Camera::main(engine)->gameObject(), engine.find("Main"));
  EXPECT_EQ(Camera::drawing(engine)->gameObject(), engine.find("Untagged")) << "greatest depth draws";

  engine.find("Untagged")->getComponent<Camera>()->depth = 0;
  EXPECT_EQ(Camera::drawing(engine)->gameObject(), engine.find("Main")) << "the main camera wins a tie";
  // With the tagged object inactive, main() returns nothing and does not fall back to an untagged
  // camera, while drawing() still finds one.
  engine.find("Main")->setActive(false);
  EXPECT_FALSE(Camera::main(engine));
  EXPECT_EQ(Camera::drawing(engine)->gameObject(), engine.find("Untagged"));
}

TEST_F(CameraScene, MainCameraFollowsObjectCreationOrderNotWhenTheCameraWasAdded) {
  load(R"({ "name": "First", "tag": "MainCamera" },
    { "name": "Second", "tag": "MainCamera", "components": [ { "type": "Camera" } ] })");
  EXPECT_EQ(Camera::main(engine)->gameObject(), engine.find("Second"));
  // "First" receives its camera last but was created first, so it takes over at once. Switching
  // the camera off and on again must not move it behind "Second" either.
  engine.find("First")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(engine)->gameObject(), engine.find("First"));
  engine.find("First")->getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(engine)->gameObject(), engine.find("Second"));
  engine.find("First")->getComponent<Camera>()->setEnabled(true);
  EXPECT_EQ(Camera::main(engine)->gameObject(), engine.find("First"));
}

TEST_F(CameraScene, ConversionsUseTheObjectsPoseAndTheScreenSize) {
  load(R"({ "name": "Main Camera", "tag": "MainCamera", "position": [1, 2, 3], "rotation": [30, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 90 } ] })");
  auto cam = Camera::main(engine);
  // A point 10 units along the camera's forward axis has to land in the middle of the screen with
  // depth 10, whatever the pose.
  const Vec3 ahead = Vec3(1, 2, 3) + eulerToQuat({30, 0, 0}) * kForward * 10.0f;
  expectNear(cam->worldToScreenPoint(ahead), {400, 300, 10}, 1e-3f, "the centre of an 800 x 600 screen");
  const Ray ray = cam->screenPointToRay({400, 600});  // top edge, 45 degrees above the axis
  // Positive pitch looks down. Half of the 90-degree view is 45, so the top edge has pitch 30 - 45
  // = -15, which is 15 degrees above the horizon.
  expectNear(ray.direction, eulerToQuat({30 - 45, 0, 0}) * kForward, 1e-4f, "top edge ray");
  input.setScreenSize({0, 0});
  EXPECT_EQ(Camera::screenSize(engine), glm::ivec2(1280, 720)) << "a size is assumed before a window";
}

TEST_F(CameraScene, RigPlacesTheMainCameraAtItsTargetOrBehindIt) {
  load(std::string(kPlayer) + R"(, { "name": "Rig", "components": [ { "type": "VirtualCamera", "follow": "Player/Head" } ] })");
  engine.frame(1.0 / 60.0, 0);
  const Vec3 head(2, 1.375f, 1);
  expectNear(cameraPosition(), head, 1e-5f, "distance 0 is first person");
  expectNear(cameraRotation() * kForward, kRight, 1e-5f, "looks where the head looks (yaw 90)");

  auto rig = engine.find("Rig")->getComponent<VirtualCamera>();
  rig->cameraDistance = 3.3f;
  rig->dutch = 90;
  engine.frame(1.0 / 60.0, 0);
  // Forward is +x here, so the camera goes to x = 2 - 3.3 = -1.3 with height and z unchanged.
  expectNear(cameraPosition(), head - kRight * 3.3f, 1e-4f, "3.3 behind");
  expectNear(cameraRotation() * kUp, Vec3(0, 0, 1), 1e-4f, "dutch 90 rolls up toward the head's left");
}

TEST_F(CameraScene, RigAsksTheWorldWithItsMaskAndIgnoresTheFollowedHierarchy) {
  load(std::string(kPlayer) + R"(, { "name": "Rig", "components": [ { "type": "VirtualCamera", "follow": "Player/Head",
      "cameraDistance": 3.3, "collideAgainst": 6 } ] })");
  std::vector<std::pair<uint32_t, ObjectRef>> asked;
  RigWorld world;
  // A wall across x = 0.5: the camera backs off along -x from the head at x = 2.
  world.sphereCast = [&](Vec3 o, Vec3 d, float r, float maxDistance, uint32_t mask, ObjectRef ignore) -> std::optional<float> {
    asked.emplace_back(mask, ignore);
    // A cast that does not move towards -x cannot reach the wall, and leaving early also avoids
    // dividing by zero.
    if (d.x >= 0) return std::nullopt;
    // The sphere touches when its centre is r in front of the wall. From x = 2 with r = 0.2,
    // straight along -x, that is 2 - 0.2 - 0.5 = 1.3 units, which puts the camera at x = 0.7.
    const float t = (o.x - r - 0.5f) / -d.x;
    return t <= maxDistance ? std::optional<float>(t) : std::nullopt;
  };
  rigs.setWorld(world);
  engine.frame(1.0 / 60.0, 0);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().first, 6u);
  EXPECT_EQ(asked.front().second, engine.find("Player")) << "the player's whole hierarchy is left out";
  EXPECT_NEAR(cameraPosition().x, 0.5f + 0.2f, 1e-4f) << "pulled in front of the wall";
}

TEST_F(CameraScene, HighestPriorityLeadsAndATakeOverSnaps) {
  load(std::string(kPlayer) + R"(,
    { "name": "Near", "components": [ { "type": "VirtualCamera", "follow": "Player/Head", "priority": 5 } ] },
    { "name": "Far", "components": [ { "type": "VirtualCamera", "follow": "Player/Head", "priority": 8,
        "cameraDistance": 2, "dampingFromCollision": 5 } ] })");
  engine.frame(1.0 / 60.0, 0);
  EXPECT_EQ(rigs.leader()->gameObject(), engine.find("Far"));
  // "Far" sits 2 behind the head, so x = 2 - 2 = 0.
  expectNear(cameraPosition(), Vec3(0, 1.375f, 1), 1e-4f);

  // Disabling the leader hands over to the next priority, and the camera must be at the new rig's
  // place after a single frame, with no easing from the old one.
  engine.find("Far")->getComponent<VirtualCamera>()->setEnabled(false);
  engine.frame(1.0 / 60.0, 0);
  EXPECT_EQ(rigs.leader()->gameObject(), engine.find("Near"));
  expectNear(cameraPosition(), Vec3(2, 1.375f, 1), 1e-4f);

  engine.find("Near")->setActive(false);
  engine.find("Main Camera")->transform().setPosition({9, 9, 9});
  engine.frame(1.0 / 60.0, 0);
  EXPECT_FALSE(rigs.leader());
  // The tolerance of 0 demands that the position set by hand is not written to at all.
  expectNear(cameraPosition(), Vec3(9, 9, 9), 0.0f, "without a live rig the camera stays put");
}
