/*
 * Feeds made-up finger samples to the UI and checks which element hears of each press, drag,
 * release and click, and in what order. Each step hands in the fingers of one frame; probes on the
 * elements note lines such as "Stick.down 1" in a journal. Calling take returns and empties that
 * journal, so an expectation covers only what came since the last take, while the events kept by a
 * probe stay readable afterwards. Most tests share one scene of overlapping elements; those about
 * canvases, scene loads and start order build their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Failures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "UiFixture.h"

using namespace platform;
using testing_support::Journal;
using ui_testing::box;
using ui_testing::hold;
using ui_testing::lift;
using ui_testing::PointerProbe;
using ui_testing::press;
using ui_testing::tap;
using ui_testing::UiTest;

namespace {

// Canvas units are pixels on the 1920 x 1080 test screen.
//   Back    the whole screen, takes everything
//   Panel   (100,100)-(500,500), handles press, release and click only
//     Icon  (150,150)-(250,250), handles nothing: its presses go to Panel
//     Glass (100,100)-(500,300), catches no taps, so it never hears of a finger
//   Top     (400,400)-(600,600), over a corner of Panel
//   Stick   (1000,100)-(1200,300) and Stick2 (1400,100)-(1600,300)
const char* kScene = R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
  { "name": "Back", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0] }, { "type": "Image" }, { "type": "PointerProbe" } ] },
  PANEL, TOP, STICK, STICK2 ] } ] })";

// Fills the upper-case placeholders of kScene. The search is case-sensitive and takes the first
// match, so names such as "Stick" already put in are not hit, and STICK finds its own place, which
// comes before STICK2.
std::string scene() {
  std::string s = kScene;
  auto put = [&](const std::string& key, const std::string& value) { s.replace(s.find(key), key.size(), value); };
  // Children are placed from their parent's corner: Icon at (50, 50) in a Panel at (100, 100) lies
  // at (150, 150) on screen.
  put("PANEL", box("Panel", {100, 100}, {400, 400}, R"({ "type": "Image" }, { "type": "PointerProbe", "handles": 7 })",
                   box("Icon", {50, 50}, {100, 100}, R"({ "type": "Image" })") + ", " +
                       box("Glass", {0, 0}, {400, 200},
                           R"({ "type": "Image", "catchesTaps": false }, { "type": "PointerProbe" })")));
  put("STICK2", box("Stick2", {1400, 100}, {200, 200}, R"({ "type": "Image" }, { "type": "PointerProbe" })"));
  put("STICK", box("Stick", {1000, 100}, {200, 200}, R"({ "type": "Image" }, { "type": "PointerProbe" })"));
  put("TOP", box("Top", {400, 400}, {200, 200}, R"({ "type": "Image" }, { "type": "PointerProbe" })"));
  return s;
}

/// Notes, at each press, whether its start step had run.
class StartProbe : public Component {
 public:
  bool started = false;
  std::vector<bool> startedAtPress;
  // Asks for presses only.
  uint32_t pointerHandlers() const override { return kPointerDown; }
  void start() override { started = true; }
  void onPointerDown(PointerEvent&) override { startedAtPress.push_back(started); }
};

struct Routing : UiTest {
  Routing() {
    load(scene());
    // Drops whatever the probes noted during the load, so each test starts from an empty journal.
    take();
  }
  Ref<PointerProbe> probe(const std::string& path) { return get<PointerProbe>("UI/" + path); }
  /// The journal lines of one pointer id.
  static Journal of(const Journal& all, int id) {
    Journal out;
    // The leading space keeps ids apart: " 1" ends "Stick.down 1" but not "Stick.down 11".
    std::string suffix(1, ' ');
    suffix += std::to_string(id);
    for (const auto& line : all)
      if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(line);
    return out;
  }
};

}  // namespace

TEST(PointerRouting, APressGoesToTheTopmostElementCatchingTapsThenToItsNearestHandler) {
  struct Case {
    const char* what;
    Vec2 at;
    const char* receiver;
    const char* hit;
  };
  // Rectangles include their lower edge and leave out their upper one: Stick holds x from 1000 up
  // to but not including 1200, so a press at 1200 falls through to Back. Receiver and hit differ
  // where the element hit has no handler, as with Icon.
  const Case cases[] = {
      {"an element without handlers passes to its parent", {200, 200}, "Panel", "UI/Panel/Icon"},
      {"a later sibling lies on top", {450, 450}, "Top", "UI/Top"},
      {"an element not catching taps lets them through", {120, 120}, "Panel", "UI/Panel"},
      {"beside the top element", {450, 350}, "Panel", "UI/Panel"},
      {"empty screen reaches what lies under everything", {1800, 900}, "Back", "UI/Back"},
      {"the lower edge belongs to the element", {1000, 100}, "Stick", "UI/Stick"},
      {"the upper edge belongs to the neighbour", {1200, 300}, "Back", "UI/Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so that events[0] below is this case's press.
    Routing t;
    // A tap puts press and release into one frame, and the receiver still gets down, up and click
    // in that order.
    t.step({tap(1, c.at)});
    std::string r = c.receiver;
    EXPECT_EQ(t.take(), (Journal{r + ".down 1", r + ".up 1", r + ".click 1"}));
    auto& events = t.probe(r)->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].pressHit, t.engine.find(c.hit));
    EXPECT_EQ(events[0].position, c.at);
    EXPECT_EQ(events[0].pressCamera, nullptr) << "an overlay press has no camera";
  }
}

TEST(PointerRouting, InactiveElementsAndDisabledHandlersAreSkipped) {
  Routing t;
  // (450, 450) lies in both Top and Panel, so without Top the press falls to Panel.
  t.engine.find("UI/Top")->setActive(false);
  t.step({tap(1, {450, 450})});
  EXPECT_EQ(t.take(), (Journal{"Panel.down 1", "Panel.up 1", "Panel.click 1"}));

  // The image on Panel still catches the press, and the search for a handler then goes only
  // upwards through the parents, where there is none.
  t.probe("Panel")->setEnabled(false);
  t.step({tap(1, {450, 450})});
  EXPECT_TRUE(t.take().empty()) << "Panel still catches the press: Back, beside it and not above it, hears nothing";
}

TEST(PointerRouting, ADragThatLeavesItsElementStillReachesIt) {
  Routing t;
  t.step({press(1, {1100, 200})});
  t.step({hold(1, {1150, 200})});
  t.step({hold(1, {1500, 800})});
  t.step({lift(1, {1500, 800})});
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1", "Stick.beginDrag 1", "Stick.drag 1", "Stick.drag 1", "Stick.up 1",
                               "Stick.endDrag 1"}))
      << "no click when released elsewhere; nothing reaches what lies under the finger";
  const auto& events = t.probe("Stick")->events;
  // Index 3 is the second drag, after down, beginDrag and the first drag. Its delta is (1500 -
  // 1150, 800 - 200) = (350, 600). pressHit stays on the element first pressed, while currentHit
  // follows the finger.
  const PointerEvent& lastDrag = events[3];
  EXPECT_EQ(lastDrag.position, Vec2(1500, 800));
  EXPECT_EQ(lastDrag.delta, Vec2(350, 600));
  EXPECT_EQ(lastDrag.pressPosition, Vec2(1100, 200));
  EXPECT_TRUE(lastDrag.dragging);
  EXPECT_EQ(lastDrag.pressHit, t.engine.find("UI/Stick"));
  EXPECT_EQ(lastDrag.currentHit, t.engine.find("UI/Back"));

  t.step({press(2, {1100, 200})});
  t.step({hold(2, {1700, 200})});
  // The lift is also a move, from (1700, 200) back into Stick, so a second drag is sent before the
  // up. The lift in the first half did not move and added none.
  t.step({lift(2, {1150, 250})});
  EXPECT_EQ(t.take(), (Journal{"Stick.down 2", "Stick.beginDrag 2", "Stick.drag 2", "Stick.drag 2", "Stick.up 2",
                               "Stick.click 2", "Stick.endDrag 2"}))
      << "coming back before the release makes it a click";
}

TEST(PointerRouting, TwoFingersDragTwoElementsAtOnce) {
  Routing t;
  t.step({press(1, {1100, 200}), press(2, {1500, 200})});
  // The fingers cross: each passes over the other's stick.
  t.step({hold(1, {1300, 220}), hold(2, {1300, 180})});
  t.step({hold(1, {1500, 250}), hold(2, {1100, 250})});
  // One finger ends while the other still moves in the same frame, which gives finger 2 a third
  // drag against two for finger 1.
  t.step({lift(1, {1500, 250}), hold(2, {1050, 260})});
  t.step({lift(2, {1050, 260})});
  Journal all = t.take();
  const Journal stickLines{"Stick.down 1", "Stick.beginDrag 1", "Stick.drag 1", "Stick.drag 1", "Stick.up 1",
                           "Stick.endDrag 1"};
  const Journal stick2Lines{"Stick2.down 2", "Stick2.beginDrag 2", "Stick2.drag 2", "Stick2.drag 2",
                            "Stick2.drag 2", "Stick2.up 2",        "Stick2.endDrag 2"};
  // Split by finger, so the test fixes the order within each finger and leaves open how the two
  // mix within a frame.
  EXPECT_EQ(Routing::of(all, 1), stickLines);
  EXPECT_EQ(Routing::of(all, 2), stick2Lines) << "no click: released over the other stick";
  EXPECT_EQ(t.probe("Stick")->events.back().position, Vec2(1500, 250));
  EXPECT_EQ(t.probe("Stick2")->events.back().position, Vec2(1050, 260));
  for (const auto& e : t.probe("Stick")->events) EXPECT_EQ(e.pointerId, 1);
  for (const auto& e : t.probe("Stick2")->events) EXPECT_EQ(e.pointerId, 2);
}

TEST(PointerRouting, ADragStartsOncePastTheThreshold) {
  Routing t;
  t.ui.dragThresholdPixels = 10;
  t.step({press(1, {1100, 200})});
  // The distance counts from the press point. This sample is 5 and 3 pixels away, too little for a
  // drag; the next one is exactly 10 away, which is already enough.
  t.step({hold(1, {1105, 203})});
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1"}));
  t.step({hold(1, {1110, 200})});
  EXPECT_EQ(t.take(), (Journal{"Stick.beginDrag 1", "Stick.drag 1"}));
  t.step({hold(1, {1110, 200})});
  EXPECT_TRUE(t.take().empty()) << "a finger that holds still sends no drag";
  const auto& events = t.probe("Stick")->events;
  // The sample at (1105, 203) sent no event but still counts as the last position: (1110 - 1105,
  // 200 - 203) = (5, -3).
  EXPECT_EQ(events.back().delta, Vec2(5, -3)) << "the delta runs from the last position seen";
}

TEST(PointerRouting, ALostFingerEndsItsPressWithoutAClick) {
  Routing t;
  t.step({press(4, {1100, 200})});
  t.step({hold(4, {1120, 200})});
  // An empty list says that no finger is on the screen, so finger 4 is lost. It was still over
  // Stick at (1120, 200), yet no click may follow.
  t.step({});
  EXPECT_EQ(t.take(), (Journal{"Stick.down 4", "Stick.beginDrag 4", "Stick.drag 4", "Stick.up 4", "Stick.endDrag 4"}));

  // A second press of the same finger before its release (a missed release) ends the first one.
  t.step({press(5, {1100, 200})});
  t.step({press(5, {450, 450})});
  // The first press gets its up, without a click, before the new one goes down on Top.
  EXPECT_EQ(t.take(), (Journal{"Stick.down 5", "Stick.up 5", "Top.down 5"}));
}

TEST(PointerRouting, HeldFingersStayHeldBetweenSamples) {
  Routing t;
  t.step({press(1, {1100, 200})});
  // Running frames without handing in samples is not the same as a step with an empty list: the
  // finger keeps its last state, so the lift afterwards still makes a click.
  t.frames(3);
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1"})) << "no new samples: the finger is still down, not lost";
  t.step({lift(1, {1100, 200})});
  EXPECT_EQ(t.take(), (Journal{"Stick.up 1", "Stick.click 1"}));
}

TEST(PointerRouting, AFailingHandlerIsLoggedAndTheFingerGoesOn) {
  platform::failures::Provoked provoked;
  Routing t;
  t.probe("Stick")->throwOnDown = true;
  t.step({press(1, {1100, 200})});
  t.step({lift(1, {1100, 200})});
  // The error is caught around the single handler call and logged with component, method and
  // object path. The press itself stays valid, so up and click still arrive.
  EXPECT_TRUE(logContains("PointerProbe.onPointerDown on UI/Stick: probe failed on purpose"));
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1", "Stick.up 1", "Stick.click 1"}));
}

TEST(PointerRouting, PointerSourceGivesTheFullStateEachFrame) {
  Routing t;
  std::vector<PointerSample> next{press(1, {1100, 200})};
  // The exchange gives the press to the first frame and an empty list to the next. Unlike frames
  // without a source, that empty list counts as the full state, so the finger is lifted, without a
  // click.
  t.ui.pointerSource = [&] { return std::exchange(next, {}); };
  t.frames(1);
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1", "Stick.up 1"})) << "a source that stops naming a finger lifts it";
}

TEST(PointerRouting, AHigherSortOrderCanvasIsOnTopWhateverItsPlaceInTheFile) {
  UiTest t;
  t.load(R"({ "objects": [
    { "name": "Hud", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [ )" +
         box("Hint", {0, 0}, {500, 500}, R"({ "type": "Image" }, { "type": "PointerProbe" })") + R"( ] },
    { "name": "Controls", "components": [ { "type": "Canvas" } ], "children": [ )" +
         box("Pad", {0, 0}, {500, 500}, R"({ "type": "Image" }, { "type": "PointerProbe" })") + " ] } ] }");
  t.take();
  t.step({tap(1, {100, 100})});
  EXPECT_EQ(t.take(), (Journal{"Hint.down 1", "Hint.up 1", "Hint.click 1"}));
  // The list runs from back to front, so the element that takes the press comes last.
  auto items = t.ui.drawList(t.engine);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].graphic->object().name, "Pad") << "drawn first, under the higher order";

  // Both canvases cover the same square, so once the upper one is disabled the same tap reaches
  // Pad.
  t.engine.find("Hud")->getComponent<Canvas>()->setEnabled(false);
  t.step({tap(1, {100, 100})});
  EXPECT_EQ(t.take(), (Journal{"Pad.down 1", "Pad.up 1", "Pad.click 1"})) << "a disabled canvas draws and takes nothing";
}

TEST(PointerRouting, AFingerHeldThroughASceneLoadKeepsASurvivingElement) {
  UiTest t;
  t.load(R"({ "objects": [
    { "name": "Keep", "survive": true, "components": [ { "type": "Canvas" } ], "children": [ )" +
         box("Stick", {1000, 100}, {200, 200}, R"({ "type": "Image" }, { "type": "PointerProbe" })") + R"( ] },
    { "name": "Old", "components": [ { "type": "Canvas" } ], "children": [ )" +
         box("Pad", {0, 0}, {500, 500}, R"({ "type": "Image" }, { "type": "PointerProbe" })") + " ] } ] }");
  // One finger is on each canvas, and only the one marked to survive outlives the load below.
  t.step({press(1, {1100, 200}), press(2, {100, 100})});
  EXPECT_EQ(t.take(), (Journal{"Stick.down 1", "Pad.down 2"}));
  t.load(R"({ "objects": [] })", "Next");
  // Finger 1 goes on with the drag of its old press. Finger 2 pressed an element that no longer
  // exists, so neither its move nor its lift may reach anything.
  t.step({hold(1, {1150, 200}), hold(2, {150, 100})});
  t.step({lift(1, {1150, 200}), lift(2, {150, 100})});
  EXPECT_EQ(t.take(), (Journal{"Stick.beginDrag 1", "Stick.drag 1", "Stick.up 1", "Stick.click 1", "Stick.endDrag 1"}))
      << "the pad went with its scene; its finger just ends";
  // Finger 2 can be used again, but nothing lies at (100, 100) any more.
  t.step({tap(2, {100, 100})});
  EXPECT_TRUE(t.take().empty());
}

TEST(PointerRouting, AnElementHasStartedBeforeItsFirstPress) {
  // A finger already down as a scene comes in (or as a panel opens) presses on the first frame.
  UiTest t;
  // The type has to be registered before the load, because the scene text names it.
  t.engine.types().add<StartProbe>("StartProbe");
  t.load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" +
         box("Pad", {0, 0}, {500, 500}, R"({ "type": "Image" }, { "type": "StartProbe" })") + ", " +
         box("Later", {600, 0}, {500, 500}, R"({ "type": "Image" }, { "type": "StartProbe" })") + " ] } ] }");
  Ref<StartProbe> later = t.get<StartProbe>("UI/Later");
  // Switched off before the first frame, so its start step has not run when it is opened later.
  later->object().setActive(false);
  t.step({press(1, {100, 100})});
  // One entry, and true: a single press came, after the start step. If presses were handed out
  // before start steps in a frame, this would hold false.
  EXPECT_EQ(t.get<StartProbe>("UI/Pad")->startedAtPress, std::vector<bool>{true});
  // Opened after this frame's last start steps (by a delayed call, the GUI pass): pressed next frame.
  later->object().setActive(true);
  // This frame has to run the start step of Later and only then deliver the press at (700, 100).
  t.step({lift(1, {100, 100}), press(2, {700, 100})});
  EXPECT_EQ(later->startedAtPress, std::vector<bool>{true});
}
