// The playground from the menu's Extras: the gravity gun's buttons hold the crate in front of the
// camera and launch it, and the camera stick turns the view.

#include <gtest/gtest.h>

#include "controls/GravityGunGrab.h"
#include "controls/UIVirtualButtonGravityGun.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/PointerEvent.h"
#include "state/LevelRoom.h"

using namespace platform;

TEST(Playground, AttractHoldsTheCrateAheadAndShootLaunchesIt) {
  level_room::Room room;
  Engine& engine = room.engine();
  engine.loadScene("Playground");
  room.frames(2);
  ASSERT_EQ(engine.sceneName(), "Playground");
  ObjectRef camera = engine.find("Playground Camera");
  GravityGunGrab& gun = *camera->getComponent<GravityGunGrab>();
  auto& attract = *engine.find("Player UI/Controls/Attract")->getComponent<UIVirtualButtonGravityGun>();
  auto& shoot = *engine.find("Player UI/Controls/Shoot")->getComponent<UIVirtualButtonGravityGun>();
  PointerEvent e;
  attract.onPointerDown(e);
  ASSERT_TRUE(gun.held()) << "the crate straight ahead";
  EXPECT_EQ(gun.held()->gameObject()->name, "Crate5");
  room.run(1.0);
  const Vec3 hold = camera->transform().position() + camera->transform().forward() * gun.holdDistance;
  EXPECT_LT(glm::length(gun.held()->transform().position() - hold), 0.3f);

  Ref<Rigidbody> crate = gun.held();
  shoot.onPointerDown(e);
  shoot.onPointerClick(e);
  EXPECT_FALSE(gun.held());
  EXPECT_FALSE(attract._enable) << "shoot released attract";
  room.frames(3);
  EXPECT_GT(crate->velocity().z, 8.0f) << "launched forward";
}
