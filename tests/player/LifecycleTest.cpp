// The player's life in a level: death, the body, the respawn and the return of control.

#include <gtest/gtest.h>

#include "controls/FpsCamera.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/FirstPersonController.h"
#include "player/PlayerController.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/LevelRoom.h"
#include "state/SceneContract.h"

using namespace platform;
using level_room::Room;

namespace {

/// Degrees between two rotations (atan2 keeps small angles exact in floats).
float degreesBetween(Quat a, Quat b) {
  // For unit quaternions the conjugate is the inverse, so d is the turn from a to b. Its vector
  // part has the length of the half angle's sine and w is the cosine. q and -q are the same
  // rotation, hence the absolute value, which keeps the result within 0 to 180.
  const Quat d = glm::conjugate(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// The switches that decide whether the player can act, gathered into one value so that a single
// check compares them all. The tests list them in this order: player, character controller, mover,
// dead.
struct Control {
  bool active, characterController, mover, dead;
  bool operator==(const Control&) const = default;
};

// Lets gtest print the switches by name when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Control& c) {
  return out << "{player " << (c.active ? "on" : "off") << ", controller " << c.characterController << ", mover "
             << c.mover << ", dead " << c.dead << "}";
}

Control control(Room& room) {
  PlayerController& p = room.player();
  return {p.object().activeSelf(), p.getComponent<CharacterController>()->enabled(),
          p.getComponent<FirstPersonController>()->enabled(), p._dead};
}

}  // namespace

TEST(PlayerLifecycle, DeathLeavesABodyAndControlReturnsAtTheStart0Point3SecondsLater) {
  for (double dt : {1.0 / 60, 1.0 / 30}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    Room room;
    room.enter(3);
    room.run(0.5, dt);
    Core& core = room.core();
    PlayerController& player = room.player();
    ASSERT_EQ(control(room), (Control{true, true, true, false})) << "playing";
    // Switched on by hand, so that the checks below can show that it stays on at the respawn and
    // goes off when control returns.
    core._cameraRagdoll->gameObject()->setActive(true);
    // Away from the start point, so that the respawn has to move the player.
    const Vec3 where{3.0f, 0.1f, 2.0f};
    player.transform().setPosition(where);
    player.transform().setRotation(eulerToQuat({0, 45, 0}));
    player.transform().child(0)->transform().setLocalRotation(eulerToQuat({0, 30, 0}));  // the model turned
    const double died = room.engine().time().time();
    player.Dead();

    // No frame has run since Dead(), so the body must exist as soon as the call returns.
    ASSERT_EQ(core._playerDead.size(), 1u);
    ObjectRef body = core._playerDead.front();
    EXPECT_EQ(body->layer(), kBodyLayer);
    EXPECT_LT(glm::length(body->transform().position() - (where + Vec3(0, 1, 0))), 1e-4f);
    // The body takes its yaw from the model: the player's 45 plus the model's own 30 gives 75.
    EXPECT_LT(degreesBetween(body->transform().rotation(), eulerToQuat({-73.739f, 75, 0})), 0.01f);
    // The mover's own flag stays on here; it is the switched-off player object that stops it.
    EXPECT_EQ(control(room), (Control{false, false, true, true})) << "dead";

    // The respawn and the return of control are delayed calls on the switched-off player.
    const int respawn = int(std::lround(0.2 / dt)), back = int(std::lround(0.3 / dt));
    // At 1/60 s the respawn is due on frame 12 and control on frame 18, at 1/30 s on frames 6 and
    // 9. Stopping one frame short each time pins the change to its exact frame.
    room.frames(respawn - 1, dt);
    EXPECT_FALSE(player.object().activeSelf()) << "still dead just before 0.2 s";
    room.frames(1, dt);
    // For the last 0.1 s the player is visible at the start but cannot move: both controllers are
    // off and it still counts as dead.
    EXPECT_EQ(control(room), (Control{true, false, false, true})) << "placed at 0.2 s";
    EXPECT_LT(glm::length(player.transform().position() - core._startPoint->transform().position()), 1e-4f);
    EXPECT_TRUE(core._cameraRagdoll->gameObject()->activeSelf());
    room.frames(back - respawn - 1, dt);
    EXPECT_EQ(control(room), (Control{true, false, false, true})) << "not yet just before 0.3 s";
    room.frames(1, dt);
    EXPECT_EQ(control(room), (Control{true, true, true, false})) << "control back at 0.3 s";
    EXPECT_NEAR(room.engine().time().time() - died, 0.3, 1e-6);
    EXPECT_FALSE(core._cameraRagdoll->gameObject()->activeSelf());
    EXPECT_TRUE(body) << "the body stays";

    // Facing yaw 0 with the view pitched down 23.185 degrees.
    EXPECT_LT(degreesBetween(player.transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(degreesBetween(player._camera->transform().localRotation(), eulerToQuat({23.185f, 0, 0})), 0.01f);
    EXPECT_LT(degreesBetween(player._anim->transform().localRotation(), Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_EQ(FpsCamera::lookHor, 0.0f);
    // front() needs a non-empty list. gtest evaluates the message just when the check fails, and
    // then there is at least one line.
    EXPECT_TRUE(recentLogLines().empty()) << recentLogLines().front();
  }
}

TEST(PlayerLifecycle, TheRoomHoldsOneBodyExceptOnLevel38WhereTheyPileUp) {
  struct Case {
    int level;
    size_t bodies;
    int layer;
  };
  // On level 3 each new body replaces the one before, so one of three remains. On level 38 all
  // three stay, and they lie on the default layer instead of the body layer.
  for (const Case& c : {Case{3, 1, kBodyLayer}, Case{38, 3, kDefaultLayer}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Room room;
    room.enter(c.level);
    Core& core = room.core();
    std::vector<ObjectRef> made;
    for (int death = 0; death < 3; ++death) {
      room.player().Dead();
      // If this call counted, level 38 would end with six bodies instead of three.
      room.player().Dead();  // a second death while dead does nothing
      made.push_back(core._playerDead.back());
      // Runs past the 0.3 s after which control returns, so that the next Dead() meets a living
      // player.
      room.run(0.4);
    }
    EXPECT_EQ(core._playerDead.size(), c.bodies);
    // made keeps a reference to each body ever created, and a reference turns false once its
    // object is destroyed. This catches a body that left the core's list but still exists in the
    // scene.
    size_t alive = 0;
    for (ObjectRef& body : made) alive += bool(body);
    EXPECT_EQ(alive, c.bodies) << "replaced bodies are destroyed";
    for (ObjectRef& body : core._playerDead) EXPECT_EQ(body->layer(), c.layer);

    room.player().Finish();
    // Gives the removal one frame to finish before the references are checked.
    room.frames(1);
    EXPECT_TRUE(core._playerDead.empty()) << "a finish removes every body";
    for (ObjectRef& body : made) EXPECT_FALSE(body);
  }
}

TEST(PlayerLifecycle, ResetPlayerPutsTheRigBackInItsLivingState) {
  Room room;
  PlayerController& player = room.player();
  Ref<Collider> hips = player._charCfg->_ragdoll.at(0);
  // As a ragdoll leaves it.
  hips->getComponent<Rigidbody>()->setIsKinematic(false);
  hips->transform().setLocalPosition({0.3f, -0.5f, 0.2f});
  player.getComponent<CapsuleCollider>()->setIsTrigger(false);
  player.getComponent<FirstPersonController>()->setEnabled(false);
  player._anim->setEnabled(false);
  player._rigidbody->setIsKinematic(false);
  player._rigidbody->setUseGravity(true);
  player._runAudio->volume = 0.0f;
  player.transform().setPosition({2, 5, 2});
  player.transform().setRotation(eulerToQuat({0, 120, 0}));
  room.core()._cameraRagdoll->gameObject()->setActive(true);

  // No frame runs between this call and the checks: the reset has to be complete when it returns,
  // with no delayed calls as in the respawn.
  player.ResetPlayer();
  EXPECT_LT(glm::length(player.transform().position() - player._startPoint->transform().position()), 1e-4f);
  EXPECT_TRUE(hips->getComponent<Rigidbody>()->isKinematic());
  // In the living state the ragdoll's collider is off and its body kinematic, so physics does not
  // move the hips away from the animated model.
  EXPECT_FALSE(hips->enabled());
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0.0f));
  EXPECT_TRUE(player.getComponent<CapsuleCollider>()->isTrigger());
  EXPECT_TRUE(player.getComponent<FirstPersonController>()->enabled());
  EXPECT_TRUE(player._anim->enabled());
  EXPECT_FALSE(room.core()._cameraRagdoll->gameObject()->activeSelf());
  EXPECT_TRUE(player._rigidbody->isKinematic());
  EXPECT_FALSE(player._rigidbody->useGravity());
  EXPECT_EQ(player._runAudio->volume, 1.0f);
  EXPECT_LT(degreesBetween(player.transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
  EXPECT_FALSE(player._dead);
}
