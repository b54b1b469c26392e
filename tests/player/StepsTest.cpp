// Footsteps, jumps and the body's thud in the game's own room: the model's Steps takes the input
// state's "jumpStart", the take-off clip's event marks the player grounded and plays the jump,
// and a body's clip sounds its thud and resets the rig.

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "player/Simple.h"
#include "player/Steps.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

Steps& modelSteps(Room& room) { return *room.player()._inputs->_steps; }

/// A body made from the room's template somewhere out of the way, its clip not yet run.
Simple& freshBody(Room& room) {
  ObjectRef body = room.engine().instantiate(room.core()._playerPrefab);
  body->transform().setPosition({-6.0f, 1.0f, -9.0f});
  return *body->getComponent<Simple>();
}

}  // namespace

TEST(Steps, AJumpStartRestartsTheTakeOffInTheSameFrameWithItsSound) {
  Room room(atLevel(1));
  settle(room);
  room.run(0.5);  // the jump animation starts at most once per 0.4 s of play
  Steps& steps = modelSteps(room);
  Animator& model = *steps._anim;
  ASSERT_EQ(&model, room.player()._anim.get()) << "the model's own animator, taken at the start";
  ASSERT_FALSE(steps._audio->isPlaying());

  input(room).post(InputEvent::keyDown(Key::Space));
  // The jump starts in the physics step of a frame; by the end of that frame the flag is gone.
  for (int i = 0; i < 5 && model.currentState() != "m_run 0"; ++i) room.frames(1);
  EXPECT_EQ(model.currentState(), "m_run 0");
  EXPECT_FALSE(model.getBool("jumpStart")) << "taken in the frame it was set";
  EXPECT_TRUE(steps._audio->isPlaying()) << "the take-off's event played the jump";
  EXPECT_GE(steps._audio->pitch, 0.9f);
  EXPECT_LE(steps._audio->pitch, 1.1f);
  input(room).post(InputEvent::keyUp(Key::Space));
  room.run(1.0);
  steps.StepSound();
  EXPECT_EQ(steps._audio->pitch, 1.0f) << "a footfall sets the pitch back";
}

TEST(Steps, OnlyThePlayersOwnModelVouchesForItsGround) {
  Room room(atLevel(1));
  settle(room);
  FirstPersonController& mover = *room.player()._firstPerson;
  mover.setEnabled(false);  // keeps its own ground check from writing over the flag
  room.frames(1);

  // A second figure with its own Steps, standing on the start ledge.
  ObjectRef other = room.engine().createObject("Figure");
  other->transform().setPosition({-4.0f, 0.0f, -8.0f});
  other->addComponent<Animator>();
  Ref<AudioSource> source = other->addComponent<AudioSource>();
  source->playOnAwake = false;
  Ref<Steps> steps = other->addComponent<Steps>();
  steps->_audio = source;
  steps->_jumpStone = modelSteps(room)._jumpStone;
  room.frames(1);
  mover.Grounded = false;
  steps->StepJump();
  EXPECT_FALSE(mover.Grounded);
  EXPECT_TRUE(source->isPlaying()) << "it only plays its sound";

  modelSteps(room).StepJump();
  EXPECT_TRUE(mover.Grounded) << "the player's model found ground under the player";

  // Two units up, the probe finds nothing: no sound, and the player stays airborne.
  room.run(1.0);
  placePlayer(room, {-1.5f, 2.0f, -7.0f});
  room.frames(1);
  mover.Grounded = false;
  modelSteps(room).StepJump();
  modelSteps(room).StepSound();
  EXPECT_FALSE(mover.Grounded);
  EXPECT_FALSE(modelSteps(room)._audio->isPlaying());
}

TEST(Steps, TheBodysThudWaitsForTheGroundAndItsEndStopsTheMoveAndResetsTheRig) {
  Room room(atLevel(1));
  settle(room);
  PelmoraInputs& in = inputs(room);
  FirstPersonController& mover = *room.player()._firstPerson;
  Simple& body = freshBody(room);
  ASSERT_EQ(body._audio.get(), room.core()._sounds.get()) << "the room's effects source, muted by the sound switch";
  AudioSource& sounds = *room.core()._sounds;
  room.run(0.6);  // its own clip has run: thud and reset, over by now
  ASSERT_FALSE(sounds.isPlaying());

  in.jump = true;
  body.Step();
  EXPECT_FALSE(sounds.isPlaying()) << "silent while jump is held";
  in.jump = false;
  mover.setEnabled(false);
  mover.Grounded = false;
  body.Step();
  EXPECT_FALSE(sounds.isPlaying()) << "silent while the player is off the ground";
  mover.Grounded = true;
  body.Step();
  EXPECT_TRUE(sounds.isPlaying());

  mover.setEnabled(true);
  in.move = {0.0f, 1.0f};
  placePlayer(room, {-1.5f, 0.0f, -4.0f});
  body.Dead();
  EXPECT_EQ(in.move, Vec2(0.0f)) << "the move input stops";
  EXPECT_LT(glm::distance(room.player().transform().position(), room.player()._startPoint->transform().position()),
            1e-4f)
      << "the rig is back at its start";
}

TEST(Steps, TheSoundSwitchSilencesTheBodysThud) {
  level_room::Options options = atLevel(2);
  options.stored.push_back({"Sound", 1});
  Room room(options);
  settle(room);
  EXPECT_EQ(freshBody(room)._audio->volume, 0.0f);
}
