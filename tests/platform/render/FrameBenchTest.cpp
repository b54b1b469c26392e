/*
 * Checks the frame-time statistics, the measuring loop and the image class used for rendering
 * tests. The statistics are compared with small hand-worked samples, the loop by counting its
 * callbacks, and the image through pixel access, raw bytes and failing writes.
 */
#include "platform/render/FrameBench.h"
#include "platform/render/Image.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace platform;

TEST(FrameBench, MedianAndPercentile) {
  struct Case {
    std::vector<double> ms;
    double median, p95, min, max;
  };
  std::vector<double> twenty;
  for (int i = 20; i >= 1; --i) twenty.push_back(i);  // unsorted on purpose
  // An even count averages the two middle values, so 1 to 4 gives 2.5. The 95th percentile is
  // always a real sample: for four values ceil(3.8) = 4 picks the largest. No samples give zeros.
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{5}, 5, 5, 5, 5},
      {{3, 1, 2}, 2, 3, 1, 3},
      {{4, 1, 3, 2}, 2.5, 4, 1, 4},
      {twenty, 10.5, 19, 1, 20},  // nearest rank: ceil(0.95 * 20) = 19th
  };
  for (const Case& c : cases) {
    const FrameTimeStats s = FrameBench::summarize(c.ms);
    EXPECT_EQ(s.frames, int(c.ms.size()));
    EXPECT_DOUBLE_EQ(s.medianMs, c.median) << c.ms.size() << " frames";
    EXPECT_DOUBLE_EQ(s.p95Ms, c.p95) << c.ms.size() << " frames";
    EXPECT_DOUBLE_EQ(s.minMs, c.min);
    EXPECT_DOUBLE_EQ(s.maxMs, c.max);
  }
}

TEST(FrameBench, RunsWarmUpFramesUnmeasured) {
  int calls = 0;
  const FrameTimeStats s = FrameBench::run(7, [&] { ++calls; }, 3);
  // The callback runs 3 + 7 times, but the statistics count only the 7 measured frames.
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(s.frames, 7);
  EXPECT_EQ(FrameBench::run(0, [&] { ++calls; }, 0).frames, 0);
  EXPECT_NE(FrameBench::describe(s).find("frames 7: median"), std::string::npos);
}

TEST(Image, PixelsUseTheScreensBottomLeftOrigin) {
  Image image(3, 2);
  image.set(0, 0, {10, 20, 30, 255});  // bottom-left
  image.set(2, 1, {40, 50, 60, 255});  // top-right
  EXPECT_EQ(image.at(0, 0), glm::u8vec4(10, 20, 30, 255));
  // Rows are stored top first, as PNG wants them.
  EXPECT_EQ(image.bytes()[(1 * 3 + 0) * 4], 10);
  // Pixel (2, 1) is in the stored first row: (0 * 3 + 2) * 4 = 8 is its red byte, and 2 more is
  // blue.
  EXPECT_EQ(image.bytes()[(0 * 3 + 2) * 4 + 2], 60);
  EXPECT_EQ(image.at(3, 0), glm::u8vec4(0)) << "out of range reads as zero";
  image.set(-1, 5, {1, 1, 1, 1});  // ignored, no crash
}

TEST(Image, WritingToAMissingFolderFailsWithAReason) {
  Image image(2, 2);
  std::string error;
  EXPECT_FALSE(image.writePng(std::filesystem::temp_directory_path() / "no-such-dir-52" / "x.png", &error));
  EXPECT_NE(error.find("no-such-dir-52"), std::string::npos);
  // The same string is reused, so the exact match below also shows that the earlier message is
  // replaced, not appended to.
  EXPECT_FALSE(Image().writePng(std::filesystem::temp_directory_path() / "empty.png", &error));
  EXPECT_EQ(error, "the image is empty");
}
