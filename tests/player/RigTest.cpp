// The small parts of the player's body in the game's own room: dead bodies and the buttons they
// lie on, the rig's start, the simple look and walk on the input axes, and pushing loose bodies.

#include <gtest/gtest.h>

#include <cmath>

#include "devices/ButtonTrigger.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/BasicRigidBodyPush.h"
#include "player/PlayerDead.h"
#include "player/PlayerKit.h"
#include "player/Steps.h"
#include "player/r_CharacterCamera.h"
#include "player/r_CharacterConfig.h"
#include "player/r_CharacterMovement.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

// A pressed cap sits exactly this far below `_startPos`. The tests lower caps by it and then
// compare positions for equality, so a cap that was not released must still be at `_startPos +
// kCapTravel`.
const Vec3 kCapTravel{0.0f, -0.04f, 0.0f};

/// The player dies at `at`; the body appears a unit above and settles there.
ObjectRef dieAt(Room& room, Vec3 at) {
  // The player has to stand at the spot before Dead(), because the body is made from where the
  // player dies. The newest body is at the back of `_playerDead`, and it is taken before any frame
  // runs.
  placePlayer(room, at);
  room.player().Dead();
  ObjectRef body = room.core()._playerDead.back();
  room.run(0.4);  // the player is back at the start
  return body;
}

/// As a press through the button's trigger volume leaves it: held, the cap down.
void hold(ButtonTrigger& button) {
  // Only the button's own state is set here. `_count` stays as it was, so a test that checks the
  // count has to set it to match the buttons it holds.
  button._enter = true;
  button._button->transform().setLocalPosition(button._startPos + kCapTravel);
}

// A unit-independent target for the push test: the mass of 2 halves whatever impulse it gets, so a
// push of 1.1 shows as a velocity of 0.55.
ObjectRef box(Room& room, Vec3 at, int layer, bool kinematic) {
  ObjectRef o = room.engine().createObject("Box");
  o->setLayer(layer);
  o->transform().setPosition(at);
  Ref<Rigidbody> body = o->addComponent<Rigidbody>();
  body->setMass(2.0f);
  body->setIsKinematic(kinematic);
  o->addComponent<BoxCollider>();
  return o;
}

}  // namespace

TEST(Bodies, ABodyRemembersTheLastOfTwoButtonsAndReleasesItWhenRemoved) {
  Room room(atLevel(34));
  settle(room);
  Core& core = room.core();
  ButtonTrigger& first = *core._btn2->getComponentInChildren<ButtonTrigger>();
  ButtonTrigger& second = *core._btn3->getComponentInChildren<ButtonTrigger>();

  ObjectRef body = dieAt(room, first.transform().position());
  Ref<PlayerDead> dead = body->getComponent<PlayerDead>();
  EXPECT_EQ(dead->_btn.get(), &first);
  // Carried over to the second button; it falls onto it.
  body->transform().setPosition(second.transform().position() + Vec3(0.0f, 1.0f, 0.0f));
  room.run(0.8);
  EXPECT_EQ(dead->_btn.get(), &second) << "the last button touched";

  // Both buttons are held by hand with a matching count of 2, so the removal can be told apart:
  // only the second may come up, which leaves 1.
  hold(first);
  hold(second);
  core._count = 2;
  room.player().Dead();  // the next death removes the body
  room.frames(1);
  EXPECT_FALSE(body);
  EXPECT_FALSE(second._enter) << "released";
  EXPECT_EQ(second._button->transform().localPosition(), second._startPos);
  EXPECT_TRUE(first._enter) << "the first button is not its business any more";
  EXPECT_EQ(first._button->transform().localPosition(), first._startPos + kCapTravel);
  EXPECT_EQ(core._count, 1) << "level 34 counts the release";
}

TEST(Bodies, RemovingABodyTakesBackALevel46PressAndLeavesUntouchedButtonsAlone) {
  struct Case {
    const char* name;
    int level;
    bool onTheButton;
    int countAfter;
    bool capUp;
  };
  // The rows start from the same held button with a count of 1. On level 46 the removal takes the
  // count to 0 and lifts the cap; on level 45 the same body leaves both as they were; on level 46
  // a body that never touched the button changes nothing. `capUp` also stands for `_enterDead`
  // being cleared.
  const Case cases[] = {{"level 46, lying on the button", 46, true, 0, true},
                        {"level 45, lying on the button", 45, true, 1, false},
                        {"never touched a button", 46, false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(atLevel(c.level));
    settle(room);
    Core& core = room.core();
    ButtonTrigger& button = *core._btn;
    ObjectRef body = dieAt(room, c.onTheButton ? button.transform().position() : Vec3(-4.0f, 0.0f, -9.0f));
    // Checks the setup first: without the remembered button, the level 45 row would pass for the
    // wrong reason.
    ASSERT_EQ(body->getComponent<PlayerDead>()->_btn.get(), c.onTheButton ? &button : nullptr);
    // Held down by the body, as level 46 counts a body on the button.
    button._enterDead = true;
    button._button->transform().setLocalPosition(button._startPos + kCapTravel);
    core._count = 1;

    room.player().Dead();
    room.frames(1);
    ASSERT_FALSE(body);
    EXPECT_EQ(core._count, c.countAfter);
    EXPECT_EQ(button._enterDead, !c.capUp);
    EXPECT_EQ(button._button->transform().localPosition(), c.capUp ? button._startPos : button._startPos + kCapTravel);
  }
}

TEST(Rig, BeforeTheFirstFrameTheFootstepsTurnFlatAndTheScriptsAndObjectsComeOn) {
  Room room(atLevel(1));
  settle(room);
  ObjectRef rig = room.engine().createObject("TestRig");
  ObjectRef part = room.engine().createObject("Part", rig);
  // The part starts inactive, the script disabled and the blend at 1, each the opposite of what is
  // expected, so the checks can only pass if the config changed them.
  part->setActive(false);
  Ref<AudioSource> stepsAudio = rig->addComponent<AudioSource>();
  stepsAudio->spatialBlend = 1.0f;
  rig->addComponent<Animator>();  // Steps reads its "jumpStart" every frame
  Ref<Steps> steps = rig->addComponent<Steps>();
  steps->_audio = stepsAudio;
  Ref<AudioSource> script = rig->addComponent<AudioSource>();
  script->setEnabled(false);
  Ref<r_CharacterConfig> config = rig->addComponent<r_CharacterConfig>();
  // The config gets its references before the first frame runs, since that frame is where it acts
  // on them.
  config->_steps = steps;
  config->m_script = {script};
  config->m_LocalObjects = {part};
  room.frames(1);
  EXPECT_EQ(stepsAudio->spatialBlend, 0.0f);
  EXPECT_TRUE(script->enabled());
  EXPECT_TRUE(part->activeSelf());
}

TEST(Rig, TheMouseLookClampsThePitchAndWrapsTheYaw) {
  Room room(atLevel(1));
  settle(room);
  ObjectRef character = room.engine().createObject("Character");
  // The view hangs under the character, so the two angles can be checked apart: yaw turns the
  // character, and pitch shows in how far the view's forward rises.
  ObjectRef view = room.engine().createObject("View", character);
  Ref<r_CharacterCamera> look = character->addComponent<r_CharacterCamera>();
  look->m_CharacterTransform = character;
  look->m_CameraTransform = view;
  look->m_Sensitivity = 10.0f;
  look->m_MouseClampY = 80.0f;
  // The rows run in order on one camera, and each starts from the angles the last one left. For
  // example, 70 degrees less 20 frames of 10 would be -130, which stops at -80; a yaw of 40 less
  // 800 is -760, which wraps to -40.
  struct Step {
    float mouseX, mouseY;
    int frames;
    float yaw, pitch;
  };
  // Axis units times 10 degrees per frame.
  const Step steps[] = {
      {0, 1, 10, 0, 80},      // up past the clamp stops at 80
      {0, -1, 1, 0, 70},      // and comes straight back: nothing is stored beyond it
      {0, -1, 20, 0, -80},    // down past the clamp
      {10, 0, 4, 40, -80},    // 400 degrees of yaw wrap to 40
      {-10, 0, 8, -40, -80},  // and the other way, keeping the sign
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("mouse " + std::to_string(s.mouseX) + ", " + std::to_string(s.mouseY));
    // A held axis keeps its value over the frames until it is posted again, so both axes are
    // posted for each row, zeros included.
    input(room).post(InputEvent::axisHold("Mouse X", s.mouseX));
    input(room).post(InputEvent::axisHold("Mouse Y", s.mouseY));
    room.frames(s.frames);
    EXPECT_FLOAT_EQ(look->yaw(), s.yaw);
    EXPECT_FLOAT_EQ(look->pitch(), s.pitch);
    const Vec3 forward = view->transform().forward();
    // For a unit vector, y is the sine of its elevation, so the arcsine gives back the pitch, sign
    // included.
    EXPECT_NEAR(glm::degrees(std::asin(forward.y)), s.pitch, 1e-3f) << "positive input looks up";
    EXPECT_LT(glm::length(character->transform().forward() - yawDirection(s.yaw)), 1e-5f);
  }
}

TEST(Rig, TheSimpleWalkSteersOnlyOnTheGroundAlongItsOwnAxes) {
  Room room(atLevel(1));
  settle(room);
  room.player()._firstPerson->setEnabled(false);
  ObjectRef walker = room.engine().createObject("Walker");
  walker->transform().setPosition({3.0f, 1.5f, -9.0f});
  // Turned a quarter so that its own forward and the world's +z differ: walking along the wrong
  // axes would show up in z instead of x.
  walker->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // its forward is +x
  Ref<CharacterController> controller = walker->addComponent<CharacterController>();
  controller->setRadius(0.4f);
  controller->setHeight(1.8f);
  // Half the height as the centre puts the capsule's bottom at the object's origin, so the
  // walker's position is that of its feet.
  controller->setCenter({0.0f, 0.9f, 0.0f});
  Ref<r_CharacterMovement> walk = walker->addComponent<r_CharacterMovement>();
  walk->m_CharacterController = controller;
  walk->m_MovementSpeed = 3.0f;
  walk->m_GravityMultiplier = 1.0f;

  // The axis is already held while the walker falls, so an unchanged x on landing shows that
  // steering waits for the ground.
  input(room).post(InputEvent::axisHold("Vertical", 1.0f));
  room.frames(1);
  ASSERT_FALSE(controller->isGrounded());
  while (!controller->isGrounded()) room.frames(1);
  const Vec3 landed = walker->transform().position();
  EXPECT_NEAR(landed.x, 3.0f, 1e-4f) << "no steering in the air";
  EXPECT_LT(landed.y, 0.2f);
  // Half a second at 3 units a second is 1.5 units. The tolerance of 0.1 allows for about two
  // frames of walking.
  room.run(0.5);
  const Vec3 walked = walker->transform().position() - landed;
  EXPECT_NEAR(walked.x, 1.5f, 0.1f) << "3 units a second along its forward";
  EXPECT_NEAR(walked.z, 0.0f, 1e-3f);

  input(room).post(InputEvent::axisHold("Vertical", 0.0f));
  // The released axis gets two frames to take effect before the resting position is taken.
  room.frames(2);
  const Vec3 stopped = walker->transform().position();
  room.run(0.3);
  EXPECT_LT(glm::length(walker->transform().position() - stopped), 1e-3f) << "steered to a stop on the ground";
}

TEST(Rig, ThePushMovesOnlyLooseBodiesOfThePushLayersThatTheCharacterWalksInto) {
  struct Case {
    const char* name;
    int layer;
    bool kinematic, canPush;
    Vec3 motion;
    bool pushed;
  };
  // Each row after the first changes one thing about the loose box that does get pushed, so a
  // failure points at one condition.
  const Case cases[] = {
      {"a loose box", 0, false, true, {0, 0, 0.8f}, true},
      {"pushing off", 0, false, false, {0, 0, 0.8f}, false},
      {"another layer", 5, false, true, {0, 0, 0.8f}, false},
      {"a kinematic box", 0, true, true, {0, 0, 0.8f}, false},
      {"stepping down onto it", 0, false, true, {0, -0.6f, 0.8f}, false},
  };
  Room room(atLevel(1));
  settle(room);
  room.player()._firstPerson->setEnabled(false);
  float x = -6.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one room, so each pair gets its own lane, 2.5 units from the last: x is -3.5
    // for the first and 6.5 for the fifth.
    x += 2.5f;
    ObjectRef target = box(room, {x, 0.5f, -8.0f}, c.layer, c.kinematic);
    ObjectRef pusher = room.engine().createObject("Pusher");
    pusher->transform().setPosition({x, 0.1f, -9.4f});
    Ref<CharacterController> controller = pusher->addComponent<CharacterController>();
    controller->setRadius(0.4f);
    controller->setHeight(1.8f);
    controller->setCenter({0.0f, 0.9f, 0.0f});
    Ref<BasicRigidBodyPush> push = pusher->addComponent<BasicRigidBodyPush>();
    // The mask has a bit per layer; only bit 0 is set, so the box on layer 5 falls outside it.
    push->pushLayers = 1 << 0;
    push->canPush = c.canPush;
    push->strength = 1.1f;
    room.frames(1);

    controller->move(c.motion);
    // The push happens within move(), and the velocity is read before another frame runs, so
    // gravity and friction have had no time to alter it.
    const Vec3 v = target->getComponent<Rigidbody>()->velocity();
    if (c.pushed) {
      // The direction counts as a unit vector: 1.1 * 1 / 2 is 0.55. Using the move's length of 0.8
      // would give 0.44, outside the tolerance.
      EXPECT_NEAR(v.z, 1.1f / 2.0f, 0.05f) << "strength times the move's direction, over the mass";
      EXPECT_NEAR(v.x, 0.0f, 1e-3f);
      EXPECT_NEAR(v.y, 0.0f, 1e-3f) << "horizontal only";
    } else {
      EXPECT_LT(glm::length(v), 1e-3f);
    }
    room.engine().destroy(pusher);
    room.engine().destroy(target);
    room.frames(1);
  }
}
