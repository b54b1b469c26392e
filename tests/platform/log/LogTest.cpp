#include "platform/log/Log.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Log, EntriesStayOneLineAndAreSearchable) {
  setLogEcho(false);
  clearRecentLog();
  logLine("first\nsecond");
  auto lines = recentLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "first second");
  EXPECT_TRUE(logContains("st sec"));
  EXPECT_FALSE(logContains("third"));
  setLogEcho(true);
}

TEST(Random, RangesKeepTheirBoundsAndRepeatForASeed) {
  Random a(7), b(7);
  bool sawMin = false, sawTop = false;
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
  EXPECT_EQ(a.range(4, 4), 4);
}
