/*
 * Loads a canvas scene with a button, a slider and a panel, feeds it finger events and checks what
 * the listeners heard, what is drawn and which values result. Probes in the scene write each call
 * they receive to a journal; take() returns the entries and empties it, so a test sees just what
 * happened since the last take(). The event tests at the end also fire a bindable event directly,
 * without any pointer input.
 */
#include <gtest/gtest.h>

#include "platform/log/Failures.h"
#include "platform/ui/ActiveToggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Linker;
using ui_testing::box;
using ui_testing::hold;
using ui_testing::lift;
using ui_testing::press;
using ui_testing::tap;
using ui_testing::UiTest;
using ui_testing::ValueProbe;

namespace {

// On the 1920 x 1080 test screen, canvas units are pixels.
//   Play    (100,100)-(400,200): a button bound to three listeners, a label on it
//   Volume  (600,100)-(1000,140): a slider 0..10; its handle moves in Area, (620..980) wide
//   Panel   (1200,600)-(1400,800): what the button's toggle switches off
std::string widgetScene() {
  // The listeners' order matters to the tests: R writes to the journal, L stores the bound 7, and
  // the panel's toggle comes last. With L destroyed, a click therefore shows which listeners ran
  // before and after the failure.
  std::string play = box("Play", {100, 100}, {300, 100}, R"({ "type": "Image", "color": [1, 0.5, 0.5, 1] },
      { "type": "Button", "onClick": [
        { "target": "R", "component": "ValueProbe", "operation": "Bare" },
        { "target": "L", "component": "Linker", "operation": "SetCount", "argument": 7 },
        { "target": "UI/Panel", "component": "ActiveToggle", "operation": "Toggle" } ] })",
      R"({ "name": "Label", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] }, { "type": "Text", "text": "Play", "alignment": "center" } ] })");
  // Area is 40 narrower than the 400-wide slider, which leaves a 360-wide track for the handle's
  // centre. The handle is 40 wide, so at either end of the range its edge meets the slider's edge.
  std::string volume = box("Volume", {600, 100}, {400, 40}, R"({ "type": "Image" },
      { "type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "fillRect": "UI/Volume/Fill",
        "handleRect": "UI/Volume/Area/Handle", "onValueChanged": [
          { "target": "V", "component": "ValueProbe", "operation": "Got" } ] })",
      R"({ "name": "Fill", "components": [ { "type": "RectTransform", "sizeDelta": [0, 0] }, { "type": "Image" } ] },
         { "name": "Area", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [-40, 0] } ], "children": [
           { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [40, 0] },
             { "type": "Image", "cornerRadius": 20 } ] } ] })");
  std::string panel = box("Panel", {1200, 600}, {200, 200}, R"({ "type": "Image" }, { "type": "ActiveToggle" })");
  // Back fills the canvas and is the first child, so the other widgets lie above it. Its probe
  // records the touches that none of them catches, which is how the tests detect a press falling
  // through.
  return R"({ "objects": [
    { "name": "R", "components": [ { "type": "ValueProbe" } ] },
    { "name": "L", "components": [ { "type": "Linker" } ] },
    { "name": "V", "components": [ { "type": "ValueProbe" } ] },
    { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Back", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] }, { "type": "Image" }, { "type": "PointerProbe" } ] }, )" +
         play + ", " + volume + ", " + panel + " ] } ] }";
}

struct Widgets : UiTest {
  // Runs a first frame and drops what it journalled, so that each test begins with an empty
  // journal.
  Widgets() {
    load(widgetScene());
    frames(1);
    take();
  }
  // Reads the colour from the UI's draw list, with the widget's tint already applied. The list
  // reflects a state change at once, so no frame is needed between, say, setInteractable and this
  // call. A path that is not drawn records a failure and yields zero, letting the test continue.
  Color drawnColor(const std::string& path) {
    for (const UiDrawItem& item : ui.drawList(engine))
      if (item.graphic->gameObject() == engine.find(path)) return item.color;
    ADD_FAILURE() << path << " is not drawn";
    return Color(0);
  }
};

void expectColor(Color got, Color want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "channel " << i;
}

}  // namespace

TEST(ButtonWidget, AClickRunsItsBoundListenersInOrderWithTheirArguments) {
  Widgets t;
  t.step({press(1, {200, 150})});
  EXPECT_TRUE(t.take().empty()) << "the click comes with the release";
  // The finger moved but is still inside Play, (100,100)-(400,200), so the release counts as a
  // click.
  t.step({lift(1, {380, 190})});
  EXPECT_EQ(t.take(), (Journal{"R.Bare"}));
  EXPECT_EQ(t.engine.find("L")->getComponent<Linker>()->count, 7) << "the listener's bound argument";
  EXPECT_FALSE(t.engine.find("UI/Panel")->activeSelf()) << "the toggle switched the panel off";

  // The centre of the panel, which is switched off by now; the touch goes to Back behind it.
  t.step({tap(1, {1300, 700})});
  EXPECT_EQ(t.take(), (Journal{"Back.down 1", "Back.up 1", "Back.click 1"})) << "the hidden panel takes no taps";
  t.step({tap(1, {200, 150})});
  // Drops the second click's R.Bare entry, which is not what this part checks.
  t.take();
  EXPECT_TRUE(t.engine.find("UI/Panel")->activeSelf()) << "a second click shows it again";
}

TEST(ButtonWidget, TintsFollowItsStateAndADisabledButtonStillCatchesPresses) {
  Widgets t;
  auto button = t.get<Button>("UI/Play");
  expectColor(t.drawnColor("UI/Play"), {1, 0.5f, 0.5f, 1});
  t.step({press(1, {200, 150})});
  EXPECT_TRUE(button->pressed());
  // The pressed tint multiplies the image's own colour: 1 x 0.78 = 0.78 and 0.5 x 0.78 = 0.39.
  expectColor(t.drawnColor("UI/Play"), {0.78f, 0.39f, 0.39f, 1});
  // This point lies over Back, outside the button. The release still belongs to the button that
  // took the press, which drops its pressed state without a click.
  t.step({lift(1, {900, 900})});
  EXPECT_FALSE(button->pressed());
  expectColor(t.drawnColor("UI/Play"), {1, 0.5f, 0.5f, 1});
  EXPECT_TRUE(t.take().empty()) << "released elsewhere: no click, and Back never heard of the finger";

  button->setInteractable(false);
  // The disabled tint darkens like the pressed one and also halves the alpha.
  expectColor(t.drawnColor("UI/Play"), {0.78f, 0.39f, 0.39f, 0.5f});
  t.step({tap(1, {200, 150})});
  EXPECT_TRUE(t.take().empty()) << "no click, and the press does not fall through to Back";
  EXPECT_FALSE(button->pressed());
}

TEST(ButtonWidget, ALabelOnAButtonLetsTheTapThrough) {
  Widgets t;
  // The label is stretched over the whole button and drawn above it, yet the hit test has to
  // return the button itself.
  EXPECT_EQ(t.ui.elementAt(t.engine, {250, 150}), t.engine.find("UI/Play"));
  t.step({tap(2, {250, 150})});
  EXPECT_EQ(t.take(), (Journal{"R.Bare"}));
}

TEST(SliderWidget, CodeThatChangesTheValueFiresTheChangeEvent) {
  Widgets t;
  auto slider = t.get<Slider>("UI/Volume");
  EXPECT_FLOAT_EQ(slider->value(), 4) << "the file's value, kept although its range came in the same file";
  EXPECT_TRUE(t.take().empty()) << "loading the scene fired nothing";

  // The cases run in order on one slider, each starting from the value the one before left; the
  // first starts from 4. Reordering them would change which ones count as a change.
  struct Case {
    float set;
    float value;
    Journal heard;
  };
  const Case cases[] = {
      {6, 6, {"V.Got 6"}},
      {6, 6, {}},             // the same value again: no change, no event
      {25, 10, {"V.Got 10"}},  // clamped to the range
      {-3, 0, {"V.Got 0"}},
      {2.5f, 2.5f, {"V.Got 2.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_EQ(t.take(), c.heard);
  }
  // Moves the value without an event, but the visuals still follow: 9 of 0..10 puts both anchors
  // at 0.9.
  slider->setValueWithoutNotify(9);
  EXPECT_TRUE(t.take().empty());
  EXPECT_FLOAT_EQ(t.get("UI/Volume/Area/Handle")->anchorMin().x, 0.9f) << "the handle follows the value";
  EXPECT_FLOAT_EQ(t.get("UI/Volume/Fill")->anchorMax().x, 0.9f);

  slider->wholeNumbers = true;
  // 3.4 is rounded to 3 before it is stored, and the event carries the rounded value.
  slider->setValue(3.4f);
  EXPECT_EQ(t.take(), (Journal{"V.Got 3"}));
}

TEST(SliderWidget, DraggingMovesTheValueAndGrabbingTheHandleKeepsItsOffset) {
  Widgets t;
  auto slider = t.get<Slider>("UI/Volume");
  // 75 % along the handle's track (620..980).
  t.step({press(1, {890, 120})});
  // 620 + 0.75 x 360 = 890. At value 4 the handle is centred on 764, so this press misses it and
  // the handle jumps to the finger.
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_EQ(t.take(), (Journal{"V.Got 7.5"}));
  auto handle = t.get("UI/Volume/Area/Handle");
  EXPECT_NEAR(handle->screenRect().center().x, 890, 0.01f);
  t.step({hold(1, {1500, 500})});
  EXPECT_FLOAT_EQ(slider->value(), 10) << "the finger left the slider and still drags it";
  t.step({lift(1, {1500, 500})});
  t.take();

  // Brings the handle's centre back to 890. The change from 10 fires an event, so the journal is
  // emptied before the grab.
  slider->setValue(7.5f);
  t.take();
  t.step({press(2, {900, 130})});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f) << "grabbed 10 units right of its centre: the handle does not jump";
  EXPECT_TRUE(t.take().empty());
  t.step({hold(2, {936, 130})});
  // The grab offset of 10 is kept while dragging: 936 - 10 = 926, and (926 - 620) / 360 = 0.85 of
  // the range.
  EXPECT_NEAR(slider->value(), 8.5f, 1e-4f);
  t.step({lift(2, {936, 130})});

  slider->interactable = false;
  t.take();
  // Off the handle and near the track's left end: an active slider would drop to about 0.83 here.
  t.step({tap(3, {650, 120})});
  EXPECT_NEAR(slider->value(), 8.5f, 1e-4f) << "a slider that is not interactable ignores fingers";
}

TEST(BoundEvents, AnInvocationReachesEachOperationWithItsArgument) {
  struct Case {
    const char* what;
    const char* listener;  // operation, with an optional bound argument
    std::function<void(BindableEvent&)> fire;
    Journal heard;
  };
  // Without a bound argument the operation receives the invoked value; a bound one takes its
  // place, as in the row that invokes 0.25 and hears 3, and also serves an invocation that passes
  // nothing.
  const Case cases[] = {
      {"a float", R"("operation": "Got")", [](BindableEvent& e) { e.invoke(0.25f); }, {"V.Got 0.25"}},
      {"a bool", R"("operation": "Flag")", [](BindableEvent& e) { e.invoke(true); }, {"V.Flag true"}},
      {"a 2D vector", R"("operation": "Vec")", [](BindableEvent& e) { e.invoke(Vec2(0.5f, -1)); }, {"V.Vec 0.5,-1"}},
      {"no argument", R"("operation": "Bare")", [](BindableEvent& e) { e.invoke(); }, {"V.Bare"}},
      {"a bound float replaces the invocation's", R"("operation": "Got", "argument": 3)",
       [](BindableEvent& e) { e.invoke(0.25f); }, {"V.Got 3"}},
      {"a bound vector", R"("operation": "Vec", "argument": [1, 2])", [](BindableEvent& e) { e.invoke(); },
       {"V.Vec 1,2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiTest t;
    // V holds the event and is its target too. The case's text is spliced into the listener
    // object, so each case loads a scene of its own.
    t.load(std::string(R"({ "objects": [ { "name": "V", "components": [ { "type": "ValueProbe", "out": [
        { "target": "V", "component": "ValueProbe", )") + c.listener + " } ] } ] } ] }");
    t.take();
    c.fire(t.get<ValueProbe>("V")->out);
    EXPECT_EQ(t.take(), c.heard);
  }
}

TEST(BoundEvents, AFailingListenerInAClickIsLoggedAndTheGameGoesOn) {
  platform::failures::Provoked provoked;
  Widgets t;
  // Takes away the target of the second of the button's three listeners, so the click fails
  // midway.
  t.engine.destroy(t.engine.find("L"));
  t.frames(1);
  t.step({tap(1, {200, 150})});
  EXPECT_EQ(t.take(), (Journal{"R.Bare"})) << "listeners before the missing one ran";
  EXPECT_TRUE(logContains("Button.onPointerClick on UI/Play")) << "one line names the button and the hook";
  EXPECT_TRUE(t.engine.find("UI/Panel")->activeSelf()) << "the rest of that click was skipped";
  // A point where just Back lies, showing that input still arrives after the failed click.
  t.step({tap(1, {1800, 900})});
  EXPECT_EQ(t.take(), (Journal{"Back.down 1", "Back.up 1", "Back.click 1"}));
}
