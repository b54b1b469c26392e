/*
 * Checks two static Renderer calls on plain rectangles, with no window created: first the choice
 * of one hidden rectangle from several candidates, then the bands that tile the rest of the
 * screen, counted pixel by pixel against the same half-open rectangle rule.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

// The max edge is excluded, so two bands that share an edge never both count a pixel: x = 640 is
// outside {0..640} and inside {640..1280}.
bool inside(glm::ivec2 p, const PixelRect& r) {
  return p.x >= r.min.x && p.x < r.max.x && p.y >= r.min.y && p.y < r.max.y;
}

}  // namespace

TEST(HiddenArea, TheLargestCoverOnTheScreenAtFullScaleOnly) {
  const PixelRect card{{234, 124}, {1046, 543}}, button{{1180, 626}, {1247, 694}};
  struct Case {
    const char* what;
    std::vector<PixelRect> hidden;
    float scale;
    PixelRect want;
  };
  const Case cases[] = {
      {"nothing hidden", {}, 1, {}},
      {"the largest of several", {button, card}, 1, card},
      {"a button alone is too small to pay for the bands", {button}, 1, {}},
      {"partly off the screen: the part on it", {{{-300, 300}, {600, 900}}}, 1, {{0, 300}, {600, 720}}},
      {"wholly off the screen", {{{1300, 0}, {1900, 720}}}, 1, {}},
      {"below full render scale", {card}, 0.75f, {}},
      {"render scale not a number", {card}, std::nanf(""), {}},
      {"an empty rectangle", {{{500, 500}, {400, 600}}}, 1, {}},
  };
  for (const Case& c : cases) {
    const PixelRect got = Renderer::hiddenArea(c.hidden, kScreen, c.scale);
    // Corners are compared exactly, so a case expecting nothing needs the default rectangle back,
    // not just some empty one.
    EXPECT_EQ(got.min, c.want.min) << c.what;
    EXPECT_EQ(got.max, c.want.max) << c.what;
  }
}

TEST(HiddenArea, BandsCoverEveryOtherPixelOnce) {
  const PixelRect cases[] = {
      {{234, 124}, {1046, 543}},  // in the middle: four bands
      {{0, 0}, {640, 720}},       // against three edges: one band
      {{0, 200}, {1280, 400}},    // across the screen: above and below
      {{0, 0}, kScreen},          // all of it: none
  };
  for (const PixelRect& hidden : cases) {
    const std::vector<PixelRect> bands = Renderer::bandsAround(hidden, kScreen);
    int wrong = 0;
    for (int y = 0; y < kScreen.y; ++y)
      for (int x = 0; x < kScreen.x; ++x) {
        int in = 0;
        for (const PixelRect& b : bands) in += inside({x, y}, b);
        // One hit is wanted outside the hidden rectangle and none inside, so gaps, overlaps and
        // spills all count as wrong.
        wrong += in != (inside({x, y}, hidden) ? 0 : 1);
      }
    EXPECT_EQ(wrong, 0) << hidden.min.x << "," << hidden.min.y << " - " << hidden.max.x << "," << hidden.max.y;
    // An empty band holds no pixel, so the count above cannot notice it.
    for (const PixelRect& b : bands) EXPECT_FALSE(b.empty());
  }
}
