/*
 * Checks the cache that gives text labels a place in one texture of fixed size. A caller looks up
 * each label by key and size, then ends the frame: no slot means the label is drawn directly, a
 * fresh slot means its pixels must first be drawn into it, and any other slot can be reused as it
 * is. What was looked up in the previous frame decides what is kept, so the tests depend on where
 * endFrame falls. Only sizes and positions are compared; nothing is drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/LabelCache.h"

using namespace platform;

namespace {

struct Placed {
  glm::ivec2 origin, size;
};

// Rectangles that only touch do not overlap: with one at x 0, 50 wide, and the next at x 50, 50 <
// 50 is false.
bool overlap(const Placed& a, const Placed& b) {
  return a.origin.x < b.origin.x + b.size.x && b.origin.x < a.origin.x + a.size.x &&
         a.origin.y < b.origin.y + b.size.y && b.origin.y < a.origin.y + a.size.y;
}

/// Shows the same labels for `frames` frames and returns the slots of the last.
using Labels = std::vector<std::pair<std::string, glm::ivec2>>;

// Slots come back in the order of the labels, empty where a label is to be drawn directly. A new
// label needs two frames to get a slot, which is then fresh, and three to get one already drawn.
std::vector<std::optional<LabelCache::Slot>> show(LabelCache& cache, const Labels& labels, int frames) {
  std::vector<std::optional<LabelCache::Slot>> slots;
  for (int f = 0; f < frames; ++f) {
    slots.clear();
    for (const auto& [key, size] : labels) slots.push_back(cache.find(key, size));
    cache.endFrame();
  }
  return slots;
}

}  // namespace

TEST(LabelCache, KeepsALabelFromItsSecondFrameInARowAndDrawsItOnce) {
  LabelCache cache({256, 128});
  const glm::ivec2 size(40, 12);
  EXPECT_FALSE(cache.find("Hi", size)) << "drawn directly on its first frame";
  cache.endFrame();
  auto second = cache.find("Hi", size);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->fresh) << "its pixels are drawn into the slot once";
  auto again = cache.find("Hi", size);
  ASSERT_TRUE(again) << "the same label twice in a frame shares the slot";
  EXPECT_FALSE(again->fresh) << "and is not drawn into it twice";
  EXPECT_EQ(again->origin, second->origin);
  cache.endFrame();
  auto third = cache.find("Hi", size);
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->fresh);
  EXPECT_EQ(third->origin, second->origin);
  EXPECT_EQ(cache.kept(), 1u);
}

TEST(LabelCache, ALabelThatChangesEveryFrameIsNeverKept) {
  LabelCache cache({256, 128});
  for (int f = 0; f < 5; ++f) {
    EXPECT_FALSE(cache.find("time " + std::to_string(f), {60, 12})) << "frame " << f;
    cache.endFrame();
  }
  EXPECT_EQ(cache.kept(), 0u);

  // Away for a frame: it starts over.
  cache.find("blink", {30, 12});
  cache.endFrame();
  // This ends a frame in which "blink" was not looked up, which breaks its run.
  cache.endFrame();
  EXPECT_FALSE(cache.find("blink", {30, 12}));
}

TEST(LabelCache, SlotsNeverOverlapAndStayInsideTheTexture) {
  const glm::ivec2 texture(200, 100);
  LabelCache cache(texture);
  Labels labels;
  // Mixed heights so shelves are shared and new ones opened.
  const glm::ivec2 sizes[] = {{50, 10}, {30, 14}, {70, 9}, {20, 20}, {90, 12}, {15, 7}};
  // The labels cover 3 x 3135 = 9405 of 20000 pixels, but shelves waste space, so a label without
  // a slot is accepted and skipped below.
  for (int i = 0; i < 18; ++i) labels.push_back({"label " + std::to_string(i), sizes[i % 6]});
  auto slots = show(cache, labels, 2);
  std::vector<Placed> placed;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    Placed p{slots[i]->origin, labels[i].second};
    EXPECT_GE(p.origin.x, 0);
    EXPECT_GE(p.origin.y, 0);
    EXPECT_LE(p.origin.x + p.size.x, texture.x) << labels[i].first;
    EXPECT_LE(p.origin.y + p.size.y, texture.y) << labels[i].first;
    for (const Placed& q : placed) EXPECT_FALSE(overlap(p, q)) << labels[i].first;
    placed.push_back(p);
  }
  EXPECT_GE(placed.size(), 12u) << "most of them fit";
  EXPECT_EQ(cache.kept(), placed.size());
}

TEST(LabelCache, WhenFullItPacksAgainWithoutTheLabelsNoLongerShown) {
  // Two labels of 50 x 20 fill the texture exactly, leaving no room for a third.
  LabelCache cache({100, 20});
  const glm::ivec2 half(50, 20);
  show(cache, {{"a", half}, {"b", half}}, 2);
  EXPECT_EQ(cache.kept(), 2u);

  // "c" finds no room while "a" and "b" still show: nothing is dropped.
  auto slots = show(cache, {{"a", half}, {"b", half}, {"c", half}}, 2);
  EXPECT_TRUE(slots[0] && !slots[0]->fresh);
  EXPECT_TRUE(slots[1] && !slots[1]->fresh);
  EXPECT_FALSE(slots[2]) << "drawn directly";

  // "a" is gone: after the frame "c" fails again, the shelves are packed anew.
  slots = show(cache, {{"b", half}, {"c", half}}, 1);
  EXPECT_TRUE(slots[0]);
  EXPECT_FALSE(slots[1]);
  slots = show(cache, {{"b", half}, {"c", half}}, 1);
  ASSERT_TRUE(slots[0] && slots[1]);
  EXPECT_TRUE(slots[0]->fresh) << "its old pixels may be where it is now placed";
  EXPECT_TRUE(slots[1]->fresh);
  EXPECT_NE(slots[0]->origin, slots[1]->origin);
  EXPECT_EQ(cache.kept(), 2u);
}

TEST(LabelCache, LabelsLargerThanTheTextureOrEmptyAreDrawnDirectly) {
  LabelCache cache({100, 50});
  const glm::ivec2 sizes[] = {{101, 10}, {10, 51}, {0, 10}, {10, 0}};
  for (glm::ivec2 size : sizes) {
    // Each odd size is one pixel too large or has an empty side. Three frames let "small" get past
    // its fresh frame even in the first round.
    auto slots = show(cache, {{"big", size}, {"small", {10, 10}}}, 3);
    EXPECT_FALSE(slots[0]) << size.x << "x" << size.y;
    EXPECT_TRUE(slots[1] && !slots[1]->fresh) << "does not push others out";
  }
}

TEST(LabelCache, ClearForgetsEverySlot) {
  LabelCache cache({100, 50});
  show(cache, {{"a", {10, 10}}}, 2);
  // Without the clear, the next lookup would be the third frame in a row and would find the slot.
  cache.clear();
  EXPECT_EQ(cache.kept(), 0u);
  EXPECT_FALSE(cache.find("a", {10, 10})) << "seen again from its first frame";
}
