/*
 * Drives AutoRenderScale with made-up frame times and checks the scale it settles on. The object
 * keeps its state between calls to feed, so each phase of a test starts from the scale and frame
 * history the one before it left.
 */
#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

float feed(AutoRenderScale& a, double seconds, int frames) {
  for (int i = 0; i < frames; ++i) a.update(seconds);
  return a.scale();
}

}  // namespace

TEST(AutoRenderScale, StepsDownWhileSlowToItsFloorAndBackUpWhileFast) {
  AutoRenderScale a;
  EXPECT_FLOAT_EQ(feed(a, 1.0 / 60, 300), 1.0f) << "on time: full scale";
  EXPECT_FLOAT_EQ(feed(a, 0.3, 300), 1.0f) << "stalls say nothing";
  // Two settling times leave room for a step but not for the whole way down.
  feed(a, 0.030, AutoRenderScale::kSettleFrames * 2);
  const float lowered = a.scale();
  EXPECT_LT(lowered, 1.0f);
  EXPECT_GT(lowered, AutoRenderScale::kFloor) << "one step per settling time, not all at once";
  EXPECT_FLOAT_EQ(feed(a, 0.030, 1000), AutoRenderScale::kFloor);
  EXPECT_FLOAT_EQ(feed(a, 0.008, 1000), 1.0f);
}

TEST(AutoRenderScale, OneSlowFrameChangesNothing) {
  AutoRenderScale a;
  feed(a, 1.0 / 60, 100);
  a.update(0.1);
  EXPECT_FLOAT_EQ(feed(a, 1.0 / 60, AutoRenderScale::kSettleFrames), 1.0f);
}
