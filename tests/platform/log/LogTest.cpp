/*
 * Checks how log lines are stored, searched and routed to terminal and file, and that the random
 * ranges are bounded and repeatable. Echo, verbosity and log file are global settings, so the
 * tests restore them at the end.
 */
#include "platform/log/Log.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/store/FileBytes.h"

using namespace platform;

TEST(Log, EntriesStayOneLineAndAreSearchable) {
  setLogEcho(false);
  clearRecentLog();
  logLine("first\nsecond");
  auto lines = recentLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "first second");
  // The match spans the former line break, which is now a space.
  EXPECT_TRUE(logContains("st sec"));
  EXPECT_FALSE(logContains("third"));
  setLogEcho(true);
}

TEST(Log, DebugLinesReachTheTerminalOnlyWhenVerboseButAlwaysTheFileAndRecentLines) {
  testing_support::TempFolder temp("log");
  const std::filesystem::path& dir = temp.path();
  {
    // Stands in for an earlier run's log, which starting a new one must move to game.log.1.
    std::ofstream(dir / "game.log") << "last run\n";
  }
  startLogFile(dir / "game.log");
  clearRecentLog();
  struct Case {
    bool verbose;
    std::string terminal;
  };
  for (const Case& c : {Case{false, "warning quiet\n"}, Case{true, "debug loud\nwarning loud\n"}}) {
    setLogVerbose(c.verbose);
    const std::string tag = c.verbose ? "loud" : "quiet";
    testing::internal::CaptureStderr();
    logDebug("debug " + tag);
    logLine("warning " + tag);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.terminal);
  }
  setLogVerbose(false);
  setLogFile({});
  EXPECT_TRUE(logContains("debug quiet"));
  EXPECT_EQ(readBytes(dir / "game.log"), "debug quiet\nwarning quiet\ndebug loud\nwarning loud\n");
  EXPECT_EQ(readBytes(dir / "game.log.1"), "last run\n") << "the previous run's log is kept";
}

TEST(Random, RangesKeepTheirBoundsAndRepeatForASeed) {
  Random a(7), b(7);
  bool sawMin = false, sawTop = false;
  // Two thousand draws make it practically certain that both 3 and 5 turn up. Whole numbers
  // exclude the upper bound; fractions may reach it.
  for (int i = 0; i < 2000; ++i) {
    int v = a.range(3, 6);
    EXPECT_EQ(v, b.range(3, 6));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    sawMin |= v == 3;
    sawTop |= v == 5;
    float f = a.range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  // An empty range returns its bound.
  EXPECT_EQ(a.range(4, 4), 4);
}
