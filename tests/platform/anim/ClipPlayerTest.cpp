/*
 * Runs an `Animation` clip player frame by frame on small JSON scenes and checks which events
 * fire, in which frame and order, and what pose is written. The tests share one pattern: load a
 * scene, call `play`, step time by hand, then compare the journal or the transforms. The first
 * step after `play` shows clip time 0 whatever its length, so many tests step by 0 first and count
 * from there. The engine is built anew for each test, and for each case where leftover state would
 * matter.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/log/Failures.h"
#include "platform/log/Log.h"

using namespace platform;
using anim_testing::AnimEngine;
using anim_testing::kTick;
using testing_support::Journal;

namespace {

// Steps of 1/64 s land exactly on the event times, so the boundaries are tested as well.

std::string eventScene(bool loop) {
  // The events are listed out of time order on purpose, 0.5 before 0 and 0.25, so the expected
  // order has to come from their times and not from the file. The events at 0 and at 1 sit on the
  // two ends of the clip, where a loop wraps.
  return std::string(R"({ "clips": { "Walk": { "length": 1, "loop": )") + (loop ? "true" : "false") + R"(,
      "events": [ { "time": 0.5, "operation": "Say", "argument": "mid" },
                  { "time": 0, "operation": "Say", "argument": "start" },
                  { "time": 0.25, "operation": "Ping" },
                  { "time": 1, "operation": "Say", "argument": "end" } ] } },
    "objects": [ { "name": "Body", "components": [ { "type": "Animation", "clip": "Walk" },
                                                   { "type": "Recorder" } ] } ] })";
}

// Frame number (from 1, counted from the play) before each entry the frame wrote.
Journal runFrames(AnimEngine& t, const std::vector<double>& frames) {
  // Call it straight after `play`, since the numbering starts with the first frame stepped here.
  // An entry "17:Body.Ping" was written by the 17th frame, which in ticks of 1/64 s is clip time
  // 16/64 = 0.25.
  Journal out;
  for (size_t i = 0; i < frames.size(); ++i) {
    t.step(frames[i]);
    for (const std::string& entry : t.takeEvents()) out.push_back(std::to_string(i + 1) + ":" + entry);
  }
  return out;
}

// `n` must not be negative: it is cast to an unsigned size.
std::vector<double> repeat(double dt, int n, std::vector<double> then = {}) {
  std::vector<double> out(size_t(n), dt);
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

}  // namespace

TEST(ClipPlayer, EachEventFiresOnceInTheFrameThatPassesIt) {
  struct Case {
    const char* what;
    bool loop;
    std::vector<double> frames;
    Journal expected;
  };
  // Frame 1 is time 0, so in ticks the end at 1 s falls in frame 65. For the last case the frames
  // reach 0, 0.6, 2.3 and 2.6. The third goes from 0.6 over two wraps and fires end, start, Ping
  // and mid once each, though the end was passed twice. The fourth goes from 0.3 to 0.6 within a
  // pass and fires only mid.
  const Case cases[] = {
      {"small steps land on every event", false, repeat(kTick, 80),
       {"1:Body.Say start", "17:Body.Ping", "33:Body.Say mid", "65:Body.Say end"}},
      {"one frame skips over two events, in time order", false, {0, 0.6, 0.6, 0.6},
       {"1:Body.Say start", "2:Body.Ping", "2:Body.Say mid", "3:Body.Say end"}},
      {"the frame of the play counts from the play; a frame far past the end passes the rest once", false,
       {0.3, 5, 5}, {"1:Body.Say start", "2:Body.Ping", "2:Body.Say mid", "2:Body.Say end"}},
      {"a loop passes its events on every pass; the end meets the next start", true, repeat(kTick, 129),
       {"1:Body.Say start", "17:Body.Ping", "33:Body.Say mid", "65:Body.Say end", "65:Body.Say start",
        "81:Body.Ping", "97:Body.Say mid", "129:Body.Say end", "129:Body.Say start"}},
      {"a loop frame across the wrap fires both sides", true, {0, 0.9, 0.2},
       {"1:Body.Say start", "2:Body.Ping", "2:Body.Say mid", "3:Body.Say end", "3:Body.Say start"}},
      {"a loop frame of several passes fires each event once, the rest of the pass first", true, {0, 2.3},
       {"1:Body.Say start", "2:Body.Ping", "2:Body.Say mid", "2:Body.Say end", "2:Body.Say start"}},
      {"a loop frame of several passes that ends before where it began still fires each once", true,
       {0, 0.6, 1.7, 0.3},
       {"1:Body.Say start", "2:Body.Ping", "2:Body.Say mid", "3:Body.Say end", "3:Body.Say start",
        "3:Body.Ping", "3:Body.Say mid", "4:Body.Say mid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimEngine t;
    t.load(eventScene(c.loop));
    // The scene's first frame runs before the play, and `take` drops what it wrote to the journal,
    // so the case starts from an empty one.
    t.step(kTick);
    t.take();
    t.component<Animation>("Body")->play();
    EXPECT_EQ(runFrames(t, c.frames), c.expected);
  }
}

TEST(ClipPlayer, EventsFireOncePerPassAtEveryFrameRate) {
  // A run cycle of two footfalls and a door clip with its sound at the start, as in the room.
  const std::string scene = R"({ "clips": {
      "Run": { "length": 0.6, "loop": true, "events": [ { "time": 0.15, "operation": "Say", "argument": "left" },
                                                        { "time": 0.45, "operation": "Say", "argument": "right" } ] },
      "Open": { "length": 0.6, "events": [ { "time": 0, "operation": "Ping" },
                                            { "time": 0.6, "operation": "Say", "argument": "shut" } ] } },
    "objects": [ { "name": "Runner", "components": [ { "type": "Animation", "clip": "Run" }, { "type": "Recorder" } ] },
                 { "name": "Door", "components": [ { "type": "Animation", "clip": "Open" }, { "type": "Recorder" } ] } ] })";
  // The clip length and event times are not whole numbers of frames at every one of these rates,
  // so events fall between frames as well as on them.
  for (double hz : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(std::to_string(int(hz)) + " Hz");
    const double dt = 1.0 / hz;
    AnimEngine t;
    t.load(scene);
    t.step(dt);
    t.take();
    t.component<Animation>("Runner")->play();
    t.component<Animation>("Door")->play();
    // 3 s of frames: five passes of the run, two footfalls each; the door clip once. The first
    // frame after the play is clip time 0.
    std::vector<double> firedAt;
    Journal door;
    // At 30 Hz this is 90 frames, the last at clip time 89/30 = 2.97 s. The tenth footfall is due
    // at 2.85 s, so it falls inside the run and an eleventh at 3.15 s does not.
    const int frames = int(std::lround(3.0 * hz));
    for (int i = 0; i < frames; ++i) {
      t.step(dt);
      for (const std::string& e : t.takeEvents()) {
        // Frame `i` counted from the play shows clip time `i * dt`, which is when the event is
        // taken to have fired. `rfind` from position 0 tests for the prefix alone.
        if (e.rfind("Runner.", 0) == 0) firedAt.push_back(i * dt);
        else door.push_back(e);
      }
    }
    // The count has to be right before the loop below pairs each entry with its due time.
    ASSERT_EQ(firedAt.size(), 10u);
    for (size_t k = 0; k < firedAt.size(); ++k) {
      // The footfalls at 0.15 and 0.45 of a 0.6 s loop are evenly spaced over the wrap too: 0.15,
      // 0.45, 0.75, 1.05 and so on.
      const double due = 0.15 + 0.3 * double(k);
      // Clip time runs in float: a footfall due on a frame boundary may land a frame on.
      EXPECT_GE(firedAt[k] + 1e-9, due) << "footfall " << k << " came early";
      EXPECT_LT(firedAt[k], due + dt + 1e-5) << "footfall " << k << " came a frame late";
    }
    EXPECT_EQ(door, (Journal{"Door.Ping", "Door.Say shut"}));
  }

  // A frame longer than the clip (a stall, a one-second step) still fires each event once.
  AnimEngine t;
  t.load(scene);
  t.step(kTick);
  t.take();
  t.component<Animation>("Runner")->play();
  t.component<Animation>("Door")->play();
  // Both clips stand at time 0 now. The door's event at 0 fires, while the run has none there.
  t.step(0);
  EXPECT_EQ(t.takeEvents(), (Journal{"Door.Ping"}));
  // The run covers two and a half passes, yet each footfall is entered once. It stops at 1.5 - 1.2
  // = 0.3 s into its loop, which is where the next step begins.
  t.step(1.5);
  EXPECT_EQ(t.takeEvents(), (Journal{"Runner.Say left", "Runner.Say right", "Door.Say shut"}));
  t.step(1.5);
  EXPECT_EQ(t.takeEvents(), (Journal{"Runner.Say right", "Runner.Say left"}))
      << "from 0.3 s on: the rest of the pass first; the door clip has ended";
}

TEST(ClipPlayer, EventsReachEveryComponentWithTheOperationAndFaultsStayInTheirCall) {
  // Declared before the engine, so it covers all the failing calls below and is destroyed after
  // the engine.
  platform::failures::Provoked provoked;
  AnimEngine t;
  t.load(R"({ "clips": { "Mixed": { "length": 1, "events": [
        { "time": 0.1, "operation": "Nope" },
        { "time": 0.2, "operation": "Ping" },
        { "time": 0.3, "operation": "SetSpeed", "argument": 2.5 },
        { "time": 0.4, "operation": "Say", "argument": 3 },
        { "time": 0.5, "operation": "Say", "argument": "after" } ] } },
    "objects": [ { "name": "Door", "components": [ { "type": "Animation", "clip": "Mixed" }, { "type": "Recorder" },
        { "type": "Linker" }, { "type": "Recorder", "enabled": false } ] } ] })");
  t.step(kTick);
  t.take();
  t.component<Animation>("Door")->play();
  t.step(0);
  // Reaches the end of the clip in one frame, so all five events are due together and a fault in
  // one has to leave the later ones running.
  t.step(1);
  EXPECT_EQ(t.takeEvents(), (Journal{"Door.Ping", "Door.Ping", "Door.Say after", "Door.Say after"}))
      << "both recorders, the disabled one too; the mistyped argument stopped only its own calls";
  // "SetSpeed" is found on the `Linker`, not on the recorders: an event goes to whichever
  // components have the operation.
  EXPECT_FLOAT_EQ(t.component<testing_support::Linker>("Door")->speed, 2.5f);
  int nope = 0, mistyped = 0;
  for (const std::string& line : recentLogLines()) {
    // The three log lines counted here are one for "Nope", which no component has, and two for
    // "Say" with the number 3, which fails once on each recorder.
    nope += line.find("animation event Nope") != std::string::npos;
    mistyped += line.find("Recorder.animation event Say on Door") != std::string::npos;
  }
  EXPECT_EQ(nope, 1) << "a missing operation is one log line";
  EXPECT_EQ(mistyped, 2) << "one line per failed call";
}

TEST(ClipPlayer, SamplesThePoseBetweenKeys) {
  AnimEngine t;
  t.load(R"({ "clips": { "Swing": { "length": 1, "tracks": [
        { "path": "", "position": [[0, 0, 0, 0], [0.5, 2, 4, 0], [1, 2, 4, -2]], "scale": [[0, 1, 1, 1], [1, 3, 1, 1]] },
        { "path": "Hinge/Leaf", "rotation": [[0, 0, 0, 0], [1, 90, 90, 0]] },
        { "path": "Spinner", "rotation": [[0, 0, 350, 0], [1, 0, 10, 0]] },
        { "path": "Late", "position": [[0.5, 1, 0, 0], [1, 3, 0, 0]] } ] } },
    "objects": [ { "name": "Door", "position": [9, 9, 9], "components": [ { "type": "Animation", "clip": "Swing" } ],
      "children": [ { "name": "Hinge", "children": [ { "name": "Leaf" } ] }, { "name": "Spinner" }, { "name": "Late" } ] } ] })");
  struct Case {
    double time;
    Vec3 position;
    float scaleX;
    float spinnerYaw;
    float lateX;
  };
  // Take the row at 0.75. The position is halfway between its last two keys, so z is -1. The scale
  // is 1 + 2 * 0.75 = 2.5. The yaw is 350 + 20 * 0.75 = 365, which is 5. The late track is halfway
  // between its keys at 0.5 and 1, so x is 2.
  const Case cases[] = {
      {0, {0, 0, 0}, 1, 350, 1},       {0.25, {1, 2, 0}, 1.5f, 355, 1}, {0.5, {2, 4, 0}, 2, 0, 1},
      {0.75, {2, 4, -1}, 2.5f, 5, 2}, {1, {2, 4, -2}, 3, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("t = " + std::to_string(c.time));
    // Playing again takes the clip back to its start, so each row samples its own time on the same
    // engine instead of adding to the row before.
    t.component<Animation>("Door")->play();
    t.step(0);
    t.step(c.time);
    Transform& door = t.engine.find("Door")->transform();
    EXPECT_NEAR(glm::distance(door.localPosition(), c.position), 0, 1e-5f) << "position keys are local to the parent";
    EXPECT_NEAR(door.localScale().x, c.scaleX, 1e-5f);
    float yaw = t.engine.find("Door/Spinner")->transform().localEulerAngles().y;
    // `std::remainder` brings the difference into -180 to 180 degrees, so a yaw read as 359.9999
    // still matches an expected 0.
    EXPECT_NEAR(std::remainder(yaw - c.spinnerYaw, 360.0f), 0, 1e-3f) << "the short way from 350 to 10 degrees";
    EXPECT_NEAR(t.engine.find("Door/Late")->transform().localPosition().x, c.lateX, 1e-5f) << "held before the first key";
  }

  // Halfway through a slerp the rotation is the square root of the whole turn; a blend of the
  // Euler angles (45, 45, 0) is not.
  t.component<Animation>("Door")->play();
  t.step(0);
  t.step(0.5);
  Quat half = t.engine.find("Door/Hinge/Leaf")->transform().localRotation();
  Quat whole = eulerToQuat({90, 90, 0});
  // Applying the half rotation twice must give the whole one. The absolute value is needed because
  // a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(half * half, whole)), 1, 1e-5f);
  // The same test on the Euler blend has to fail, or the check above would accept either way of
  // blending.
  Quat eulerBlend = eulerToQuat({45, 45, 0});
  EXPECT_LT(std::abs(glm::dot(eulerBlend * eulerBlend, whole)), 0.99f) << "the check tells the two apart";
}

TEST(ClipPlayer, AnEndedClipStopsWritingSoCodeCanMoveTheObject) {
  AnimEngine t;
  t.load(R"({ "clips": { "Open": { "length": 0.5, "tracks": [ { "position": [[0, 0, 0, 0], [0.5, 1, 0, 0]] } ] } },
    "objects": [ { "name": "Door", "components": [ { "type": "Animation", "clip": "Open" } ] } ] })");
  auto player = t.component<Animation>("Door");
  Transform& door = t.engine.find("Door")->transform();
  player->play();
  t.step(0);
  t.step(0.25);
  door.setLocalPosition({7, 7, 7});
  // The clip is at 0.375 of its 0.5 s, so x is 0.75. The 7 set by code is gone on every axis,
  // since the track writes the whole position.
  t.step(0.125);
  EXPECT_FLOAT_EQ(door.localPosition().x, 0.75f) << "while it plays the clip owns the pose";
  EXPECT_FLOAT_EQ(door.localPosition().y, 0.0f);

  // Overshoots to 0.625 s. The last key is written for the end and not a value extrapolated past
  // it.
  t.step(0.25);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(door.localPosition(), Vec3(1, 0, 0)) << "the end frame writes the last key exactly";
  door.setLocalPosition({4.41f, 2.599f, 0.01f});
  // Read after the move above, so any later change of the version would be a write by the ended
  // player.
  uint64_t version = door.version();
  for (int i = 0; i < 10; ++i) t.step(kTick);
  EXPECT_EQ(door.localPosition(), Vec3(4.41f, 2.599f, 0.01f));
  EXPECT_EQ(door.version(), version) << "nothing is written after the end, not even the same values";
}

TEST(ClipPlayer, AssigningAClipKeepsTheOneThatPlaysAndPlayStartsTheNewOne) {
  AnimEngine t;
  t.load(R"({ "clips": {
      "Open": { "length": 1, "tracks": [ { "position": [[0, 0, 0, 0], [1, 1, 0, 0]] } ],
                "events": [ { "time": 0.75, "operation": "Say", "argument": "open late" } ] },
      "Close": { "length": 1, "tracks": [ { "position": [[0, 5, 0, 0], [1, 5, 1, 0]] } ],
                 "events": [ { "time": 0, "operation": "Say", "argument": "close start" } ] } },
    "objects": [ { "name": "Door", "components": [ { "type": "Animation", "clip": "Open" }, { "type": "Recorder" } ] } ] })");
  t.step(kTick);
  t.take();
  auto player = t.component<Animation>("Door");
  Transform& door = t.engine.find("Door")->transform();
  auto open = t.engine.assets().find<AnimationClip>("Open");
  auto close = t.engine.assets().find<AnimationClip>("Close");
  player->play();
  t.step(0);
  t.step(0.5);
  player->setClip(close);
  // The old clip goes on to 0.625 s, short of its event at 0.75. If it kept running after the next
  // `play`, that event would show up in the journal.
  t.step(0.125);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->playingClip(), open.get()) << "assigning does not stop or switch the clip that plays";
  EXPECT_EQ(player->clip, close);
  EXPECT_FLOAT_EQ(door.localPosition().x, 0.625f);

  // Through the registered operation, the way bound events and scripts reach it.
  const OperationInfo* playOp = t.engine.types().find("Animation")->operation("Play");
  ASSERT_NE(playOp, nullptr);
  // `std::monostate` stands for an operation called without an argument.
  playOp->call(*player, std::monostate{});
  // The new clip's first frame is at time 0, so the door jumps from x 0.625 to the first key of
  // "Close" at 5.
  t.step(kTick);
  EXPECT_EQ(player->playingClip(), close.get());
  EXPECT_FLOAT_EQ(player->time(), 0.0f) << "from its start";
  EXPECT_EQ(door.localPosition(), Vec3(5, 0, 0));
  t.step(0.5);
  EXPECT_FLOAT_EQ(door.localPosition().y, 0.5f);
  t.step(1);
  EXPECT_EQ(t.takeEvents(), (Journal{"Door.Say close start"})) << "the replaced clip's later events never fire";

  // Playing again restarts the assigned clip, also once it has ended.
  EXPECT_FALSE(player->isPlaying());
  player->play();
  // The quarter second is not counted, being the first frame after the play: the event at 0 fires
  // and y is still 0.
  t.step(0.25);
  EXPECT_EQ(t.takeEvents(), (Journal{"Door.Say close start"}));
  EXPECT_EQ(door.localPosition(), Vec3(5, 0, 0));
}

TEST(ClipPlayer, PlayWithoutAClipIsOneLogLineAndTheCurrentClipGoesOn) {
  AnimEngine t;
  t.load(R"({ "clips": { "Open": { "length": 1, "tracks": [ { "position": [[0, 0, 0, 0], [1, 1, 0, 0]] } ] } },
    "objects": [ { "name": "Door", "components": [ { "type": "Animation", "clip": "Open" } ] } ] })");
  auto player = t.component<Animation>("Door");
  player->play();
  t.step(0);
  t.step(0.25);
  // Clears the assigned clip while "Open" still plays. The player keeps hold of the running clip
  // separately, so after the refused `play` it moves on from 0.25 to 0.5.
  player->setClip(nullptr);
  player->play();
  EXPECT_TRUE(logContains("Animation.play on Door: no clip assigned"));
  t.step(0.25);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(t.engine.find("Door")->transform().localPosition().x, 0.5f);
}

TEST(ClipPlayer, InactiveOrDisabledPlayersHoldTheirTimeAndAutoPlayStartsOnEnable) {
  AnimEngine t;
  t.load(R"({ "clips": { "Spin": { "length": 1, "loop": true, "tracks": [ { "position": [[0, 0, 0, 0], [1, 1, 0, 0]] } ] } },
    "objects": [ { "name": "Coin", "active": false, "components": [
        { "type": "Animation", "clip": "Spin", "playAutomatically": true } ] } ] })");
  auto player = t.component<Animation>("Coin");
  EXPECT_FALSE(player->isPlaying()) << "an inactive object has not been enabled yet";
  // Switching the object on starts the clip within this call, before any frame is stepped.
  t.engine.find("Coin")->setActive(true);
  EXPECT_TRUE(player->isPlaying());
  t.step(0);
  t.step(0.25);
  t.engine.find("Coin")->setActive(false);
  // Half a second passes while the object is off and must not be added to the clip's time.
  t.step(0.5);
  EXPECT_FLOAT_EQ(player->time(), 0.25f);
  player->setEnabled(true);
  t.engine.find("Coin")->setActive(true);
  EXPECT_FLOAT_EQ(player->time(), 0.0f) << "auto play starts over each time it is enabled";
  // Turning auto play off leaves the current run playing. It lets the disable and enable below
  // show a plain pause, without the restart seen just above.
  player->playAutomatically = false;
  t.step(0);
  t.step(0.25);
  player->setEnabled(false);
  t.step(0.5);
  player->setEnabled(true);
  // 0.25 before the pause and 0.125 after it make 0.375; the half second in between does not
  // count.
  t.step(0.125);
  EXPECT_FLOAT_EQ(player->time(), 0.375f) << "disabled, it held its time";
}

TEST(ClipPlayer, AReceiverMayRestartStopOrSwitchOffItsPlayerOrUnloadTheScene) {
  struct Case {
    const char* what;
    const char* operation;
    Journal expected;
  };
  // `expected` is what the second 0.75 s step writes, after the operation at 0.5 was called in the
  // first. Only "Again" leaves a run going, and its first frame fires the event at time 0.
  const Case cases[] = {
      {"a restart drops the old run's remaining events; the new run starts next frame", "Again", {"Body.Say first"}},
      {"a stop drops them too", "Halt", {}},
      {"so does switching the object off", "SwitchOff", {}},
  };
  // Puts the operation's name into the event at 0.5. The event at 0.6 falls in the same 0.75 s
  // frame, so it shows whether the rest of the old run is dropped.
  auto scene = [](const std::string& operation) {
    return R"({ "clips": { "Act": { "length": 1, "events": [ { "time": 0, "operation": "Say", "argument": "first" },
        { "time": 0.5, "operation": ")" + operation + R"(" }, { "time": 0.6, "operation": "Say", "argument": "late" } ] } },
      "objects": [ { "name": "Body", "components": [ { "type": "Animation", "clip": "Act" }, { "type": "Recorder" },
                                                     { "type": "Replayer" } ] } ] })";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimEngine t;
    t.load(scene(c.operation));
    t.step(kTick);
    t.component<Animation>("Body")->play();
    t.step(0);
    // Drops the "first" entry of the original run, so a later one can only come from a restart.
    t.take();
    t.step(0.75);
    EXPECT_EQ(t.takeEvents(), Journal{}) << "nothing after the receiver's call at 0.5";
    t.step(0.75);
    EXPECT_EQ(t.takeEvents(), c.expected);
  }

  AnimEngine t;
  // Here the receiver replaces the scene while the player is still handing out its events, so the
  // object and its player go away in the middle of the update.
  t.load(scene("Unload"));
  t.component<Animation>("Body")->play();
  t.step(0);
  t.step(0.75);
  EXPECT_EQ(t.engine.sceneName(), "Other");
  EXPECT_FALSE(t.engine.find("Body"));
  // One more frame checks that the animation system keeps running in the new scene, with no hold
  // on the player of the old one.
  t.step(kTick);
}
