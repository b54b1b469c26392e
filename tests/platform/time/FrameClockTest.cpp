/*
 * Checks how frame times turn into fixed physics steps of 0.02 s, either passed straight to
 * advance() or measured by tick() from an injected clock.
 */
#include <gtest/gtest.h>

#include "platform/time/FrameClock.h"

using platform::FrameClock;

TEST(FrameClock, StepsFollowAccumulatedTime) {
  struct Case {
    const char* what;
    std::vector<double> frames;
    std::vector<int> steps;
  };
  // At 60 fps the first frame brings 0.0167 s and no step; the second reaches 0.0333, runs one and
  // carries 0.0133 over. A frame of 0.05 runs two steps and keeps 0.01, so the next has 0.06 and
  // runs three.
  const Case cases[] = {
      {"60 fps: 5 steps in 6 frames", {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0}, {0, 1, 1, 1, 1, 1}},
      {"exact step", {0.02, 0.02}, {1, 1}},
      {"150 fps reaches a step on the third frame", {1 / 150.0, 1 / 150.0, 1 / 150.0}, {0, 0, 1}},
      {"a long frame runs at most 5 steps", {1.0, 0.02}, {5, 1}},
      {"several steps in one slow frame", {0.05, 0.05}, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameClock clock;
    std::vector<int> got;
    for (double f : c.frames) got.push_back(clock.advance(f).physicsSteps);
    EXPECT_EQ(got, c.steps);
  }
}

TEST(FrameClock, ALongFrameIsCutAndTheInjectedClockDrivesTicks) {
  double now = 10;
  FrameClock clock([&] { return now; });
  EXPECT_EQ(clock.tick().physicsSteps, 0) << "the first tick only sets the origin";
  now += 3;  // a stall
  FrameClock::Frame f = clock.tick();
  // The 3 s stall is cut to 0.1 s, which is five steps of 0.02.
  EXPECT_DOUBLE_EQ(f.seconds, 0.1);
  EXPECT_EQ(f.physicsSteps, 5);
  EXPECT_LT(clock.accumulator(), clock.fixedStep());
  now += 0.03;
  EXPECT_EQ(clock.tick().physicsSteps, 1);
}

TEST(FrameClock, ARestartCountsNoTimeForThePause) {
  double now = 0;
  FrameClock clock([&] { return now; });
  clock.tick();
  // 0.015 s is short of a step and stays in the accumulator.
  now += 0.015;
  EXPECT_EQ(clock.tick().physicsSteps, 0);
  now += 30;  // paused
  clock.restart();
  FrameClock::Frame f = clock.tick();
  EXPECT_EQ(f.seconds, 0.0);
  EXPECT_EQ(f.physicsSteps, 0);
  now += 0.005;
  // restart() drops the 30 s but keeps the remainder: 0.015 + 0.005 makes one full step.
  EXPECT_EQ(clock.tick().physicsSteps, 1) << "time from before the pause still counts";
}
