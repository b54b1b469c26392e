// The frame loop every run shares, on a hand-driven clock: limits, where frame durations come
// from, the long-frame cut, pauses, pacing and the order clients are asked in.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/app/FrameDriver.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

// Both engines in the replay test load this same scene, so a difference in the Recorder's
// fixedUpdates can only come from how the frames were driven.
constexpr const char* kOneRecorder = R"({ "objects": [ { "name": "R", "components": [ { "type": "Recorder" } ] } ] })";

/// A clock that moves only when told to (or when the driver sleeps on it).
struct HandClock {
  // Only differences between readings matter to the tests. Starting from 100 they carry rounding
  // error, which is why measured durations are compared to within 1e-9.
  double now = 100;
  std::vector<double> sleeps;
  // Both lambdas hold a pointer to this clock, so it must outlive the driver and must not be
  // moved. Sleeping advances the same time that is read back, so a driver that sleeps sees the
  // wait as elapsed time.
  Pacing pacing(double minFrameSeconds = 0, bool recordedInRealTime = false) {
    Pacing p;
    p.minFrameSeconds = minFrameSeconds;
    p.recordedInRealTime = recordedInRealTime;
    p.clock = [this] { return now; };
    p.sleep = [this](double s) {
      sleeps.push_back(s);
      now += s;
    };
    return p;
  }
  // Reads the same `now` that the pacing sleeps on, so a sleep shows up in frame timing just as it
  // would on a wall clock.
  FrameTime realTime() {
    return FrameTime::realTime([this] { return now; });
  }
};

/// Answers from a list before each frame (Run once the list is used up), gives recorded
/// durations, and writes what it saw into a shared log.
struct Client : FrameClient {
  std::string name;
  // Borrowed, not owned. Clients of one driver share it, which makes the order of calls across
  // clients visible.
  std::vector<std::string>* log;
  std::deque<FrameVerdict> verdicts;
  std::deque<double> recorded;
  std::vector<FrameDone> done;
  /// Wall time each frame's work takes on the hand clock.
  HandClock* clock = nullptr;
  double workSeconds = 0;
  int ended = 0;

  Client(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  FrameVerdict beforeFrame(FramePlan& plan) override {
    log->push_back(name + ".before");
    // A recorded duration is used up on each call, whatever verdict follows. With none left,
    // plan.seconds stays as the driver handed it over and the driver's own time source decides.
    if (!recorded.empty()) {
      plan.seconds = recorded.front();
      recorded.pop_front();
    }
    // The work is spent while the client is being asked, so the driver has to read the clock after
    // this call for the frame to include it.
    if (clock) clock->now += workSeconds;
    if (verdicts.empty()) return FrameVerdict::Run;
    FrameVerdict v = verdicts.front();
    verdicts.pop_front();
    return v;
  }
  void afterFrame(const FrameDone& frame) override {
    log->push_back(name + ".after");
    done.push_back(frame);
  }
  void endRun() override {
    log->push_back(name + ".end");
    ++ended;
  }
};

}  // namespace

TEST(FrameDriver, LimitsEndTheRunAtTheRightFrame) {
  struct Case {
    const char* what;
    int fps;
    FrameLimits limits;
    long long frames;
  };
  // Limits are given as {frames, seconds}; -1 turns a limit off, while 0 is a real limit that
  // allows no frame. Seconds become whole frames: 0.26 s at 10 fps is 2.6, so 3 frames; 1 s at 60
  // fps is 60, so a limit of 10 frames comes first.
  const Case cases[] = {
      {"5 s at 60 fps is 300 frames despite binary fractions", 60, {-1, 5.0}, 300},
      {"seconds round to the nearest whole frame", 10, {-1, 0.26}, 3},
      {"the sooner of the two limits", 60, {10, 1.0}, 10},
      {"no frame at all", 60, {0, -1}, 0},
      {"zero seconds is no frame either", 60, {-1, 0.0}, 0},
      {"30 fps", 30, {-1, 2.0}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    FrameDriver driver(t.engine, FrameTime::fixed(c.fps), c.limits);
    RunSummary summary = driver.run();
    EXPECT_EQ(summary.frames, c.frames);
    // The engine's own count has to agree with the summary, so no frame ran that the driver left
    // out.
    EXPECT_EQ(t.engine.time().frameCount(), c.frames);
    EXPECT_NEAR(summary.simulatedSeconds, double(c.frames) / c.fps, 1e-9);
    EXPECT_FALSE(driver.step()) << "an ended run stays ended";
  }
}

TEST(FrameDriver, RunsTheSameFramesAsTheEngineStepsByItself) {
  // A replay's recorded durations, long frames included: the driver's frames must match the
  // engine's own stepping exactly, or recorded sessions would drift.
  const std::vector<double> durations{1 / 60.0, 0.013, 0.5, 0.0071, 1 / 144.0, 0.04, 0.02, 3.0, 0.001};
  TestEngine direct;
  direct.load(kOneRecorder);
  for (double d : durations) direct.engine.frame(d);

  TestEngine driven;
  driven.load(kOneRecorder);
  std::vector<std::string> log;
  Client replay("replay", &log);
  // These durations replace the fixed 1/60 s of the time source. The frame limit equals the list's
  // length, so the run never falls back to that source.
  replay.recorded.assign(durations.begin(), durations.end());
  FrameDriver driver(driven.engine, FrameTime::fixed(60), {static_cast<long long>(durations.size()), -1});
  driver.add(replay);
  driver.run();

  auto fixedUpdates = [](TestEngine& t) { return t.engine.find("R")->getComponent<Recorder>()->fixedUpdates; };
  EXPECT_EQ(fixedUpdates(driven), fixedUpdates(direct));
  // Exact equality also covers the 0.5 s and 3.0 s entries: the driver's cut must give the same
  // game time as the engine's own handling of long frames.
  EXPECT_EQ(driven.engine.time().time(), direct.engine.time().time()) << "bit for bit";
  ASSERT_EQ(replay.done.size(), durations.size());
  // Index 2 is the 0.5 s entry. Cut to 0.1 s, it makes five physics steps of 0.02 s.
  EXPECT_DOUBLE_EQ(replay.done[2].seconds, 0.1) << "a long frame is cut to five steps";
  EXPECT_EQ(replay.done[2].physicsSteps, 5);
  EXPECT_DOUBLE_EQ(replay.done[1].seconds, 0.013);
  EXPECT_TRUE(replay.done.back().last);
  EXPECT_FALSE(replay.done[0].last);
}

TEST(FrameDriver, TheRealClockTimesFramesAndAPauseIsNoGameTime) {
  TestEngine t;
  HandClock clock;
  std::vector<std::string> log;
  Client host("host", &log);
  // One verdict is taken per step, so the five steps below give three frames and two pauses.
  host.verdicts = {FrameVerdict::Run, FrameVerdict::Wait, FrameVerdict::Wait, FrameVerdict::Run, FrameVerdict::Run};
  Client later("later", &log);
  FrameDriver driver(t.engine, clock.realTime(), {}, clock.pacing());
  driver.add(host);
  driver.add(later);

  clock.now += 0.016;  // since the driver was made: the first frame's time
  // A true result means the run goes on, not that a frame ran: the paused steps return it as well.
  EXPECT_TRUE(driver.step());
  clock.now += 3.0;  // a stall
  EXPECT_TRUE(driver.step());  // paused
  clock.now += 60.0;
  EXPECT_TRUE(driver.step());  // still paused
  EXPECT_TRUE(driver.step());  // back
  clock.now += 0.02;
  EXPECT_TRUE(driver.step());

  ASSERT_EQ(host.done.size(), 3u);
  EXPECT_NEAR(host.done[0].seconds, 0.016, 1e-9);
  // Nothing moves the clock between the last idle sleep and this frame. Its near-zero length shows
  // that timing restarts after each pause step, with the idle 0.016 s left out too.
  EXPECT_LT(host.done[1].seconds, 0.001) << "neither the stall nor the pause counts";
  EXPECT_GE(host.done[1].seconds, 0.0);
  EXPECT_NEAR(host.done[2].seconds, 0.02, 1e-9);
  EXPECT_EQ(t.engine.time().frameCount(), 3);
  EXPECT_EQ(clock.sleeps, (std::vector<double>{0.016, 0.016})) << "a pause idles; unpaced frames never sleep";
  // While the host waits, the clients after it are not asked.
  EXPECT_EQ(log, (std::vector<std::string>{"host.before", "later.before", "host.after", "later.after",
                                           "host.before", "host.before", "host.before", "later.before",
                                           "host.after", "later.after", "host.before", "later.before",
                                           "host.after", "later.after"}));
}

TEST(FrameDriver, RealTimeLimitsStopAfterTheFrameThatReachesThem) {
  TestEngine t;
  HandClock clock;
  std::vector<std::string> log;
  Client host("host", &log);
  host.clock = &clock;
  // Stays below the 0.1 s long-frame cut, so each frame counts in full towards the limit.
  host.workSeconds = 0.03;
  FrameDriver driver(t.engine, clock.realTime(), {-1, 0.1}, clock.pacing());
  driver.add(host);
  driver.run();
  // 0.03, 0.06, 0.09, 0.12: the fourth frame reaches 0.1 s and is the last.
  ASSERT_EQ(host.done.size(), 4u);
  EXPECT_TRUE(host.done[3].last);
  EXPECT_FALSE(host.done[2].last);
  EXPECT_EQ(host.ended, 1);
  // endRun comes after the final frame's afterFrame.
  EXPECT_EQ(log.back(), "host.end");
}

TEST(FrameDriver, PacingFillsTheFrameToItsWallTime) {
  struct Case {
    const char* what;
    double minFrame;
    bool recordedInRealTime;
    std::deque<double> recorded;
    double work;
    std::vector<double> sleeps;
  };
  // Each expected sleep is the target less the work: 0.02 - 0.005 = 0.015, and for the replay 0.05
  // - 0.004 = 0.046 and 0.01 - 0.004 = 0.006. Three frames give at most two sleeps because the
  // last frame ends the run without waiting.
  const Case cases[] = {
      {"a 60 fps cap fills what the frame left", 0.02, false, {}, 0.005, {0.015, 0.015}},
      {"a frame longer than the cap does not sleep", 0.02, false, {}, 0.03, {}},
      {"a replay shown at its speed: each frame as long as it was recorded", 0, true, {0.05, 0.01}, 0.004,
       {0.046, 0.006}},
      {"a recorded frame in an unpaced run", 0, false, {0.05, 0.01}, 0.004, {}},
      {"headless: no pacing at all", 0, false, {}, 0.004, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    HandClock clock;
    std::vector<std::string> log;
    Client work("work", &log);
    work.clock = &clock;
    work.workSeconds = c.work;
    work.recorded = c.recorded;
    FrameDriver driver(t.engine, FrameTime::fixed(60), {3, -1}, clock.pacing(c.minFrame, c.recordedInRealTime));
    driver.add(work);
    driver.run();
    // Must be fatal, since the loop below indexes both lists by the expected size.
    ASSERT_EQ(clock.sleeps.size(), c.sleeps.size());
    for (size_t i = 0; i < c.sleeps.size(); ++i) EXPECT_NEAR(clock.sleeps[i], c.sleeps[i], 1e-9) << i;
  }
}

TEST(FrameDriver, ARecordedFrameUnderTheRealClockIsNotCountedTwice) {
  // A windowed script's `step 0.08`: that frame lasts 0.08 s, on the wall clock too, and the
  // next frame counts only the time since.
  TestEngine t;
  HandClock clock;
  std::vector<std::string> log;
  Client script("script", &log);
  script.recorded = {0.08};
  // The limit is 3 but only two steps are taken, so the recorded frame is not the last one and
  // still has to wait out its time.
  FrameDriver driver(t.engine, clock.realTime(), {3, -1}, clock.pacing(0, true));
  driver.add(script);
  clock.now += 0.01;
  driver.step();
  clock.now += 0.016;
  driver.step();
  ASSERT_EQ(script.done.size(), 2u);
  EXPECT_DOUBLE_EQ(script.done[0].seconds, 0.08);
  EXPECT_EQ(clock.sleeps.size(), 1u);
  // Timing restarts after the recorded frame's sleep. Counted from before it, this frame would
  // also contain the time slept.
  EXPECT_NEAR(script.done[1].seconds, 0.016, 1e-9);
}

TEST(FrameDriver, AStopEndsTheRunWithoutThatFrameAndTellsEveryClientOnce) {
  TestEngine t;
  std::vector<std::string> log;
  Client first("first", &log);
  Client second("second", &log);
  // The stop comes from the middle client on the second frame: the first has already been asked,
  // the third is not, and nobody gets an afterFrame for it, yet all three get endRun.
  second.verdicts = {FrameVerdict::Run, FrameVerdict::Stop};
  Client third("third", &log);
  FrameDriver driver(t.engine, FrameTime::fixed(60));
  driver.add(first);
  driver.add(second);
  driver.add(third);
  RunSummary summary = driver.run();
  // Stepping an ended run must not reach the clients again; the log compared below would show a
  // second round of calls.
  EXPECT_FALSE(driver.step());
  EXPECT_EQ(summary.frames, 1);
  EXPECT_TRUE(driver.ended());
  EXPECT_EQ(log, (std::vector<std::string>{"first.before", "second.before", "third.before", "first.after",
                                           "second.after", "third.after", "first.before", "second.before",
                                           "first.end", "second.end", "third.end"}));
}
