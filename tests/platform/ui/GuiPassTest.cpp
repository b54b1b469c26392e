/*
 * Checks what the GUI pass is told about the pointer, next to the events that UI elements receive.
 * A probe on an object outside the canvas records the facts of each pass, while a box on the
 * canvas takes the presses that land on it. Each step() feeds pointer samples and runs a frame,
 * after which lastFrame() reads the newest records.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace platform;
using testing_support::Journal;
using ui_testing::box;
using ui_testing::GuiProbe;
using ui_testing::hold;
using ui_testing::lift;
using ui_testing::press;
using ui_testing::UiTest;

namespace {

struct GuiPass : UiTest {
  Ref<GuiProbe> probe;
  GuiPass() {
    // Jump covers the screen from (100, 100) to (200, 200), so a press at (150, 150) lands on it
    // and one at (600, 600) misses.
    load(R"({ "objects": [ { "name": "Game", "components": [ { "type": "GuiProbe" } ] },
      { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" +
         box("Jump", {100, 100}, {200, 200}, R"({ "type": "Image" }, { "type": "PointerProbe" })") + " ] } ] }");
    probe = engine.find("Game")->getComponent<GuiProbe>();
    // Empties the journal, so that later checks see only what the test itself caused.
    take();
  }
  /// The facts of the frame that just ran; the pass ran twice and saw the same both times.
  GuiFacts lastFrame() {
    EXPECT_GE(probe->seen.size(), 2u);
    // The records pile up over the whole test, so the frame that just ran is the last two entries.
    GuiFacts a = probe->seen[probe->seen.size() - 2], b = probe->seen.back();
    EXPECT_EQ(a.pointerDown, b.pointerDown);
    EXPECT_EQ(a.pointerUp, b.pointerUp);
    EXPECT_EQ(a.pointerPosition, b.pointerPosition);
    return b;
  }
};

}  // namespace

TEST(GuiPass, APressTakenByAUiElementIsStillAPressForTheGuiPass) {
  GuiPass t;
  t.step({press(1, {150, 150})});
  // The element did receive the press, which is what makes the facts below worth checking.
  EXPECT_EQ(t.take(), (Journal{"Jump.down 1"}));
  GuiFacts f = t.lastFrame();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_FALSE(f.pointerUp);
  EXPECT_EQ(f.pointerPosition, Vec2(150, 150));

  t.step({hold(1, {160, 170})});
  f = t.lastFrame();
  EXPECT_FALSE(f.pointerDown) << "down only in the frame of the press";
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, Vec2(160, 170));

  t.step({lift(1, {160, 170})});
  f = t.lastFrame();
  EXPECT_TRUE(f.pointerUp);
  EXPECT_FALSE(f.pointerHeld);

  t.frames(1);
  f = t.lastFrame();
  EXPECT_FALSE(f.pointerUp);
  EXPECT_EQ(f.pointerPosition, Vec2(160, 170)) << "the last position stays readable";
}

TEST(GuiPass, TheFactsFollowThePrimaryPointer) {
  GuiPass t;
  PointerSample second = press(2, {900, 400});
  // The primary mark and not the order or the id decides: pointer 1 is pressed first and lands on
  // Jump, yet the facts must show pointer 2.
  second.primary = true;
  t.step({press(1, {150, 150}), second});
  GuiFacts f = t.lastFrame();
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointerPosition, Vec2(900, 400));

  // A hovering mouse (no button held) still gives the position.
  t.step({{0, {40, 50}, false, false, false, true}});
  f = t.lastFrame();
  EXPECT_FALSE(f.pointerDown);
  EXPECT_FALSE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, Vec2(40, 50));
}

TEST(GuiPass, WithoutAUiSystemThereIsNoPointer) {
  testing_support::TestEngine t;
  GuiFacts f = UiSystem::guiOf(t.engine);
  // No UI system was set up in this engine, so the query has to answer with neutral facts instead
  // of failing.
  EXPECT_FALSE(f.pointerDown || f.pointerUp || f.pointerHeld);
}

TEST(GuiPass, ThePressNamesTheElementThatTookItInItsFrameOnly) {
  GuiPass t;
  t.step({press(1, {150, 150})});
  // Names the object by identity, so a GUI handler can tell a press on a button from one on the
  // open screen.
  EXPECT_EQ(t.lastFrame().pressHit, t.engine.find("UI/Jump"));
  t.step({hold(1, {160, 170})});
  // The pointer is still held and still over Jump, so the null comes from the frame and not from
  // the position.
  EXPECT_FALSE(t.lastFrame().pressHit) << "only in the frame of the press";
  t.step({lift(1, {160, 170})});
  t.step({press(1, {600, 600})});
  GuiFacts f = t.lastFrame();
  EXPECT_TRUE(f.pointerDown);
  // Pressing Jump earlier must not leave its name behind for this later press.
  EXPECT_FALSE(f.pressHit) << "a press over empty screen";
}
