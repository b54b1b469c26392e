// The input state's physics step: the character model's "run" and "jump" flags and the running
// sound's pitch, from the input and the player's state.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {
/// One frame with exactly one physics step.
void step(Room& room) { room.engine().frame(0.02, 1); }
}  // namespace

// Each case sets the animator flag, the pitch and the sound by hand, runs one physics step and
// reads them back. Walking gives pitch 0.8 and sprinting 1.0, even for a dead player, while a jump
// leaves the pitch alone. The run flag stays off if the player is dead or the running sound
// already plays.
TEST(InputState, RunFlagAndRunningPitchFollowTheMoveTheJumpAndThePlayersState) {
  struct Case {
    const char* name;
    Vec2 move;
    bool jump, sprint, dead, soundPlaying;
    bool runBefore, runAfter;
    float pitch;  // expected pitch; 0.5 is the value set beforehand, so "unchanged"
  };
  const Case cases[] = {
      {"standing", {0, 0}, false, false, false, false, true, false, 0.5f},
      {"walking", {0, 1}, false, false, false, false, false, true, 0.8f},
      {"sprinting", {1, 0}, false, true, false, false, false, true, 1.0f},
      {"jumping alive keeps run", {0, 1}, true, false, false, false, true, true, 0.5f},
      {"jumping dead", {0, 0}, true, false, true, false, true, false, 0.5f},
      {"dead walking: pitch only", {0, 1}, false, true, true, false, false, false, 1.0f},
      {"walking while the running sound plays", {0, 1}, false, false, false, true, false, false, 0.8f},
  };
  Room room(atLevel(1));
  settle(room);
  PlayerController& player = room.player();
  PelmoraInputs& in = inputs(room);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player._anim->setBool("run", c.runBefore);
    player._sound->pitch = 0.5f;
    // Looping keeps the sound playing through the step however short its clip is. The other cases
    // stop it, since a sound left over from an earlier case would change the result.
    if (c.soundPlaying) {
      player._sound->loop = true;
      player._sound->Play();
    } else {
      player._sound->Stop();
    }
    in.move = c.move;
    in.jump = c.jump;
    in.sprint = c.sprint;
    // Set directly instead of through Dead(), which would also switch the player off and schedule
    // a respawn.
    player._dead = c.dead;
    step(room);
    EXPECT_EQ(player._anim->getBool("run"), c.runAfter);
    EXPECT_FLOAT_EQ(player._sound->pitch, c.pitch);
    player._dead = false;
  }
}

TEST(InputState, AHeldJumpStartsTheJumpAnimationAtMostOncePer0Point4Seconds) {
  Room room(atLevel(1));
  settle(room);
  PlayerController& player = room.player();
  PelmoraInputs& in = inputs(room);
  // Kept on the ground: the movement controller is off, so the held jump never takes off.
  player._firstPerson->setEnabled(false);
  ASSERT_TRUE(player._firstPerson->Grounded);
  // Longer than 0.4 s, so that even the first start meets the check on the elapsed time in the
  // loop.
  room.run(0.5);
  // Moves the model out of place, so that the final position check proves the held jump put it
  // back.
  player._anim->transform().setLocalPosition({0.0f, 0.3f, 0.0f});

  in.jump = true;
  std::vector<double> starts;
  float last = in._time;
  for (int frame = 0; frame < 100; ++frame) {
    room.frames(1);
    // _time grows between starts and drops when the animation starts again, so a smaller value
    // marks a start.
    if (in._time < last) {
      starts.push_back(room.engine().time().time());
      EXPECT_GT(last, 0.4f) << "the time the animation had run when it started again";
    }
    last = in._time;
  }
  ASSERT_GE(starts.size(), 3u);
  // The lower bound is checked in the loop. Here the gap may exceed 0.4 s by at most one physics
  // step of 0.02 s and one frame of 1/60 s, about 0.437 s in all.
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_LT(starts[i] - starts[i - 1], 0.4 + 0.02 + 1.0 / 60 + 1e-6) << "the first physics step after 0.4 s";
  EXPECT_TRUE(player._anim->getBool("jump"));
  EXPECT_FALSE(player._anim->getBool("jumpStart")) << "the model's Steps takes it in the frame it is set";
  EXPECT_EQ(player._anim->transform().localPosition(), Vec3(0.0f)) << "a held jump puts the model back in place";

  in.jump = false;
  step(room);
  EXPECT_FALSE(player._anim->getBool("jump")) << "let go on the ground";
}
