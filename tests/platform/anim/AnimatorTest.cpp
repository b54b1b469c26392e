/*
 * Runs an `Animator` on small JSON scenes and checks the state of each layer, the events that
 * reach the `Recorder`, and the pose written to the transforms. Each test builds its own engine,
 * sets parameters or calls `play`, and then steps time by hand. Setting a parameter takes effect
 * at once, but the state follows only in a later step, so the checks come after one. `takeEvents`
 * empties the whole journal, so each expectation covers just the steps since the previous call.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/log/Log.h"

using namespace platform;
using anim_testing::AnimEngine;
using anim_testing::kTick;
using testing_support::Journal;

namespace {


// A character: idle and run driven by "run", a jump from any state on "jump" that returns to
// idle once its clip has ended, and an upper-body layer with a wave.
const char* kHero = R"({
  "clips": {
    "Idle": { "length": 1, "loop": true, "events": [ { "time": 0, "operation": "Say", "argument": "idle" } ] },
    "Run": { "length": 0.5, "loop": true, "tracks": [ { "position": [[0, 0, 0, 0], [0.5, 0, 0, 1]] } ],
             "events": [ { "time": 0.25, "operation": "Say", "argument": "step" } ] },
    "Jump": { "length": 0.5, "tracks": [ { "path": "Hips", "position": [[0, 0, 0, 0], [0.5, 0, 2, 0]] } ],
              "events": [ { "time": 0, "operation": "Say", "argument": "jump" } ] },
    "Wave": { "length": 1, "events": [ { "time": 0, "operation": "Say", "argument": "wave" } ] } },
  "controllers": {
    "Hero": {
      "parameters": { "run": false, "jump": false, "jumpStart": true },
      "layers": [
        { "name": "Base", "default": "idle",
          "states": { "idle": { "clip": "Idle" }, "m_run 0": { "clip": "Run" }, "jump": { "clip": "Jump" } },
          "transitions": [
            { "from": "idle", "to": "m_run 0", "conditions": [ { "parameter": "run", "value": true } ] },
            { "from": "m_run 0", "to": "idle", "conditions": [ { "parameter": "run", "value": false } ] },
            { "from": "*", "to": "jump", "conditions": [ { "parameter": "jump", "value": true } ] },
            { "from": "jump", "to": "idle", "atEnd": true,
              "conditions": [ { "parameter": "jump", "value": false } ] } ] },
        { "name": "Upper", "default": "rest", "states": { "rest": {}, "wave": { "clip": "Wave" } } } ] } },
  "objects": [ { "name": "Player", "components": [ { "type": "Animator", "controller": "Hero" }, { "type": "Recorder" },
                 { "type": "Replayer" } ],
                 "children": [ { "name": "Hips" } ] } ],
  "templates": [ { "name": "Body", "components": [ { "type": "Animator", "controller": "Hero" } ] } ] })";

}  // namespace

TEST(Animator, SwitchesStateOnABoolAndPlaysTheNewStatesEvents) {
  AnimEngine t;
  t.load(kHero);
  auto anim = t.component<Animator>("Player");
  // The first step enters the default state at time 0, which is why the event at 0 of its clip
  // fires here.
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(t.takeEvents(), (Journal{"Player.Say idle"}));
  EXPECT_FALSE(anim->getBool("run"));
  EXPECT_TRUE(anim->getBool("jumpStart")) << "the controller's default";

  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle") << "no transition without its condition";
  anim->setBool("run", true);
  EXPECT_TRUE(anim->getBool("run"));
  EXPECT_EQ(anim->currentState(), "idle") << "transitions are taken in the animation update";
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "m_run 0");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f) << "entered at its start";
  // 64 ticks of 1/64 s make one second, two passes of the 0.5 s clip. Its event at 0.25 is passed
  // at 0.25 and 0.75, hence two entries.
  for (int i = 0; i < 64; ++i) t.step(kTick);
  EXPECT_EQ(t.takeEvents(), (Journal{"Player.Say step", "Player.Say step"})) << "the run clip loops twice a second";
  EXPECT_EQ(anim->currentState(), "m_run 0") << "a held condition does not restart the state";

  anim->setBool("run", false);
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(t.takeEvents(), (Journal{"Player.Say idle"}));
}

TEST(Animator, AnyStateAndEndTransitionsWaitForTheirConditions) {
  AnimEngine t;
  t.load(kHero);
  auto anim = t.component<Animator>("Player");
  anim->setBool("run", true);
  t.step(kTick);
  t.step(kTick);
  ASSERT_EQ(anim->currentState(), "m_run 0");
  anim->setBool("jump", true);
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "jump") << "from any state";
  // Halfway through the 0.5 s jump, the hips are halfway from 0 to 2 in height. The track's path
  // is relative to the animator's object.
  t.step(0.25);
  EXPECT_FLOAT_EQ(t.engine.find("Player/Hips")->transform().localPosition().y, 1.0f) << "a child's track";
  // The clip reaches its end at 0.5, but the end transition also needs "jump" to be false, so the
  // state stays.
  t.step(0.25);
  EXPECT_EQ(anim->currentState(), "jump") << "no way back into the same state, and jump still holds";
  anim->setBool("jump", false);
  // "run" is cleared too, or idle would lead on to "m_run 0" and the check for idle could miss it.
  anim->setBool("run", false);
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle") << "after the clip's end with the condition met";

  anim->setBool("jump", true);
  t.step(kTick);
  // Now the condition is met from the beginning and only the clip's end holds the transition back,
  // the reverse of the case above.
  anim->setBool("jump", false);
  t.step(0.25);
  EXPECT_EQ(anim->currentState(), "jump") << "not before the clip has ended";
  t.step(0.25);
  // One more tick after the clip has reached 0.5 gives the end transition a step to be taken in.
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle");
}

TEST(Animator, PlayStartsAStateFromItsStartOnTheLayerThatHasIt) {
  AnimEngine t;
  t.load(kHero);
  auto anim = t.component<Animator>("Player");
  anim->setBool("run", true);
  t.step(kTick);
  t.step(kTick);
  // Takes the run past its event at 0.25. When the same event fires again after `play`, the state
  // must have gone back to its start.
  t.step(0.375);
  ASSERT_EQ(anim->currentState(), "m_run 0");
  // Drops the idle and step entries of the first run, so that only the restarted run is counted.
  t.takeEvents();
  anim->play("m_run 0");
  t.step(kTick);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f) << "the current state starts over";
  t.step(0.25);
  EXPECT_EQ(t.takeEvents(), (Journal{"Player.Say step"}));

  // Through the registered operation, with the state name as its argument.
  const OperationInfo* playOp = t.engine.types().find("Animator")->operation("Play");
  ASSERT_NE(playOp, nullptr);
  // Only the "Upper" layer has a state called "wave", so the call has to find layer 1 by the
  // state's name and leave layer 0 running.
  playOp->call(*anim, std::string("wave"));
  t.step(kTick);
  EXPECT_EQ(anim->currentState(1), "wave");
  EXPECT_EQ(anim->currentState(0), "m_run 0") << "the other layer goes on";
  EXPECT_EQ(t.takeEvents(), (Journal{"Player.Say wave"}));

  // An unknown state name is logged and changes nothing, so the wave on layer 1 goes on.
  anim->play("fly");
  EXPECT_TRUE(logContains("Animator.play on Player: no state 'fly'"));
  EXPECT_EQ(anim->currentState(1), "wave");
}

TEST(Animator, ADisabledAnimatorHoldsItsStateAndWritesNothing) {
  AnimEngine t;
  t.load(kHero);
  auto anim = t.component<Animator>("Player");
  Transform& player = t.engine.find("Player")->transform();
  t.step(kTick);
  t.takeEvents();
  anim->setEnabled(false);
  // The parameter is still stored while the animator is disabled; the first step after it is
  // enabled acts on it.
  anim->setBool("run", true);
  // The version shows writes that leave the value as it was, which comparing positions would miss.
  uint64_t version = player.version();
  for (int i = 0; i < 10; ++i) t.step(kTick);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(player.version(), version);
  EXPECT_TRUE(t.takeEvents().empty());

  anim->setEnabled(true);
  t.step(kTick);
  EXPECT_EQ(anim->currentState(), "m_run 0");
  player.setLocalPosition({3, 3, 3});
  // A quarter second into the 0.5 s run, z is halfway from 0 to 1, and the position set by code is
  // overwritten on all three axes.
  t.step(0.25);
  EXPECT_EQ(player.localPosition(), Vec3(0, 0, 0.5f)) << "an enabled animator's clip owns the pose";
}

TEST(Animator, UnknownParametersAreLoggedOnceAndReadFalse) {
  AnimEngine t;
  t.load(kHero);
  auto anim = t.component<Animator>("Player");
  // Five rounds make ten accesses, five writes and five reads, yet the log may hold one line for
  // the name.
  for (int i = 0; i < 5; ++i) {
    anim->setBool("runn", true);
    EXPECT_FALSE(anim->getBool("runn"));
  }
  int lines = 0;
  // Each match adds 1, since a true comparison converts to 1.
  for (const std::string& line : recentLogLines()) lines += line.find("no bool parameter 'runn'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(anim->getBool("run")) << "the known ones are untouched";
}

// The 0.75 s step passes both the restart at 0.5 and the Ping at 0.6. The Ping belongs to the
// dropped run and must not appear, and the new run's event at 0 waits for the next step, so the
// first check sees a single "start".
TEST(Animator, ARestartFromItsOwnEventDropsTheOldRunsLaterEvents) {
  AnimEngine t;
  t.load(R"({ "clips": { "Turn": { "length": 1, "events": [ { "time": 0, "operation": "Say", "argument": "start" },
        { "time": 0.5, "operation": "Restart", "argument": "turn" }, { "time": 0.6, "operation": "Ping" } ] } },
    "controllers": { "C": { "layers": [ { "default": "turn", "states": { "turn": { "clip": "Turn" } } } ] } },
    "objects": [ { "name": "P", "components": [ { "type": "Animator", "controller": "C" }, { "type": "Recorder" },
                                                { "type": "Replayer" } ] } ] })");
  t.step(kTick);
  t.step(0.75);
  EXPECT_EQ(t.takeEvents(), (Journal{"P.Say start"}));
  t.step(kTick);
  EXPECT_EQ(t.takeEvents(), (Journal{"P.Say start"}));
}

// Both copies come from the template "@Body". Setting "run" on one must not move the other,
// although both point to the same controller, so parameters and states live in each animator.
TEST(Animator, CopiesStartInTheDefaultStateWithTheirOwnParameters) {
  AnimEngine t;
  t.load(kHero);
  ObjectRef copy = t.engine.instantiate(t.engine.find("@Body"), Vec3(0), Quat(1, 0, 0, 0));
  auto a = copy->getComponent<Animator>();
  auto b = t.engine.instantiate(t.engine.find("@Body"), Vec3(0), Quat(1, 0, 0, 0))->getComponent<Animator>();
  a->setBool("run", true);
  t.step(kTick);
  t.step(kTick);
  EXPECT_EQ(a->currentState(), "m_run 0");
  EXPECT_EQ(b->currentState(), "idle");
  EXPECT_FALSE(b->getBool("run"));
  EXPECT_EQ(a->controller(), t.engine.assets().find<AnimatorController>("Hero")) << "the controller is shared data";
}
