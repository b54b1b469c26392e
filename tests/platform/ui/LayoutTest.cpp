/*
 * Checks canvas layout by numbers: how a screen size becomes a scale factor, how anchors, pivot
 * and size place a rectangle, and how moves, new parents and cameras act on it. Layout values are
 * in canvas units against a 1920 x 1080 reference, and screen rectangles are in pixels with y
 * growing upwards. Most expected pixels are therefore the unit values times the scale, for example
 * 2/3 on a 1280 x 720 screen. The last test checks that bad values in scene files are refused by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "UiFixture.h"

using namespace platform;
using ui_testing::UiTest;

namespace {

// The tolerance is in pixels and covers expected values rounded to three decimals, such as 6.667.
void expectRect(const UiRect& r, Vec2 min, Vec2 max, float tolerance = 0.01f) {
  EXPECT_NEAR(r.min.x, min.x, tolerance);
  EXPECT_NEAR(r.min.y, min.y, tolerance);
  EXPECT_NEAR(r.max.x, max.x, tolerance);
  EXPECT_NEAR(r.max.y, max.y, tolerance);
}

// sizeDelta is added to the span between the anchors. With both anchors at one point it is the
// size itself; with stretched anchors a negative value leaves a margin.
struct Placement {
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
};

/// A canvas with a panel (anchored in from every edge) and one element, in the panel or not.
struct LayoutScene {
  // Declared first, so that the engine is built before the references below and destroyed after
  // them.
  UiTest t;
  Ref<Canvas> canvas;
  Ref<RectTransform> element;

  LayoutScene(glm::ivec2 screen, float match, const Placement& p, bool inPanel) : t(screen) {
    ObjectRef root = t.engine.createObject("UI");
    canvas = root->addComponent<Canvas>();
    canvas->setMatchWidthOrHeight(match);
    ObjectRef panel = t.engine.createObject("Panel", root);
    auto panelRect = panel->addComponent<RectTransform>();
    panelRect->setAnchorMin(Vec2(0));
    panelRect->setAnchorMax(Vec2(1));
    // Stretched over the canvas and smaller by 200 x 100 units, the panel keeps a margin of 100 at
    // the left and right and 50 at the top and bottom. At the reference size it runs from (100,
    // 50) to (1820, 1030).
    panelRect->setSizeDelta(Vec2(-200, -100));
    // The same placement can thus be measured from the panel or from the canvas itself.
    ObjectRef item = t.engine.createObject("Item", inPanel ? panel : root);
    element = item->addComponent<RectTransform>();
    element->setAnchorMin(p.anchorMin);
    element->setAnchorMax(p.anchorMax);
    element->setPivot(p.pivot);
    element->setAnchoredPosition(p.position);
    element->setSizeDelta(p.sizeDelta);
  }
};

}  // namespace

TEST(CanvasLayout, ScaleFactorFitsTheReferenceResolutionByTheMatchSetting) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  // Match 0 takes the width ratio and match 1 the height ratio. On 2400 x 1080 these are 1.25 and
  // 1, and 0.5 gives their geometric mean, the square root of 1.25 = 1.118034; a plain average
  // would give 1.125.
  const Case cases[] = {
      {{1920, 1080}, 0, 1},      {{1280, 720}, 0.5f, 2.0f / 3}, {{3840, 2160}, 1, 2},
      {{2400, 1080}, 0, 1.25f},  {{2400, 1080}, 1, 1},          {{2400, 1080}, 0.5f, 1.118034f},
      {{1080, 1920}, 0, 0.5625f}, {{1080, 1920}, 1, 1.777778f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    UiTest t(c.screen);
    auto canvas = t.engine.createObject("UI")->addComponent<Canvas>();
    canvas->setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The size in units is the screen divided by the scale: 2400 / 1.25 is 1920 units again.
    EXPECT_NEAR(canvas->sizeInUnits().x * c.scale, float(c.screen.x), 0.01f);
  }
}

TEST(CanvasLayout, AnchorsAndPivotsPlaceElementsOnEveryScreen) {
  // Reads as anchors, pivot, position, size. The lower left corner is put 10 right and 20 up from
  // the canvas corner, giving (10, 20) to (110, 70).
  const Placement lowerLeft{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}};
  const Placement upperRight{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}};
  // The width is 1920 - 40 = 1880 around the centre, so it runs from 20 to 1900.
  const Placement stretched{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}};
  const Placement bottomCentre{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 80}};
  // Stretched in x only: 1920 - 100 = 1820 wide, from 50 to 1870. The pivot is on the top edge, so
  // y runs down from 1080 - 5 = 1075 to 1015.
  const Placement topBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-100, 60}};
  struct Case {
    const char* what;
    glm::ivec2 screen;
    float match;
    Placement placement;
    bool inPanel;
    Vec2 min, max;  // screen pixels
  };
  // On the wide screen matched by width the canvas is 1920 x 864 units, so the upper right corner
  // is at ((1920 - 10) * 1.25, (864 - 10) * 1.25) = (2387.5, 1067.5). In the panel on the smaller
  // screen it is (1820 - 10) * 2/3 = 1206.667 and (1030 - 10) * 2/3 = 680.
  const Case cases[] = {
      {"lower left, reference screen", {1920, 1080}, 0, lowerLeft, false, {10, 20}, {110, 70}},
      {"lower left, smaller screen", {1280, 720}, 0, lowerLeft, false, {6.667f, 13.333f}, {73.333f, 46.667f}},
      {"lower left, wide screen by width", {2400, 1080}, 0, lowerLeft, false, {12.5f, 25}, {137.5f, 87.5f}},
      {"lower left, wide screen by height", {2400, 1080}, 1, lowerLeft, false, {10, 20}, {110, 70}},
      {"upper right, reference screen", {1920, 1080}, 0, upperRight, false, {1710, 970}, {1910, 1070}},
      {"upper right, smaller screen", {1280, 720}, 0, upperRight, false, {1140, 646.667f}, {1273.333f, 713.333f}},
      {"upper right, wide screen by width", {2400, 1080}, 0, upperRight, false, {2137.5f, 942.5f}, {2387.5f, 1067.5f}},
      {"upper right, wide screen by height", {2400, 1080}, 1, upperRight, false, {2190, 970}, {2390, 1070}},
      {"stretched, reference screen", {1920, 1080}, 0, stretched, false, {20, 10}, {1900, 1070}},
      {"stretched, smaller screen", {1280, 720}, 0, stretched, false, {13.333f, 6.667f}, {1266.667f, 713.333f}},
      {"bottom centre, reference screen", {1920, 1080}, 0, bottomCentre, false, {810, 30}, {1110, 110}},
      {"bottom centre, smaller screen", {1280, 720}, 0, bottomCentre, false, {540, 20}, {740, 73.333f}},
      {"top bar, reference screen", {1920, 1080}, 0, topBar, false, {50, 1015}, {1870, 1075}},
      {"top bar, smaller screen", {1280, 720}, 0, topBar, false, {33.333f, 676.667f}, {1246.667f, 716.667f}},
      {"lower left in the panel, reference screen", {1920, 1080}, 0, lowerLeft, true, {110, 70}, {210, 120}},
      {"upper right in the panel, smaller screen", {1280, 720}, 0, upperRight, true, {1073.333f, 613.333f},
       {1206.667f, 680}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutScene scene(c.screen, c.match, c.placement, c.inPanel);
    expectRect(scene.element->screenRect(), c.min, c.max);
    // The same through the per-frame draw list, which lays out from the top down.
    scene.element->object().addComponent<UiImage>();
    auto items = scene.t.ui.drawList(scene.t.engine);
    // The image just added is the only thing to draw, so the one entry must be this element. Both
    // ways of laying out have to agree, or pictures and touch areas would drift apart.
    ASSERT_EQ(items.size(), 1u);
    expectRect(items[0].screenRect, c.min, c.max);
  }
}

TEST(CanvasLayout, TheTransformFollowsTheRectangleAndMovesIt) {
  UiTest t({1280, 720});
  ObjectRef root = t.engine.createObject("UI");
  root->addComponent<Canvas>();
  ObjectRef item = t.engine.createObject("Item", root);
  auto rect = item->addComponent<RectTransform>();
  rect->setAnchorMin(Vec2(0.5f, 0));
  rect->setAnchorMax(Vec2(0.5f, 0));
  rect->setPivot(Vec2(0.5f, 0));
  rect->setAnchoredPosition(Vec2(0, 30));
  rect->setSizeDelta(Vec2(300, 80));

  // On an overlay the world position is the pivot in pixels.
  EXPECT_NEAR(item->transform().position().x, 640, 1e-3f);
  EXPECT_NEAR(item->transform().position().y, 20, 1e-3f);

  // Code that moves the transform (a marker following a finger) moves the element.
  item->transform().setPosition(Vec3(100, 200, 0));
  // The pivot is at the bottom centre, so 300 * 2/3 = 200 pixels of width spread evenly around x =
  // 100, and the height is 80 * 2/3 = 53.333.
  expectRect(rect->screenRect(), {0, 200}, {200, 253.333f});
  // The move is written back in units from the anchor: 100 / (2/3) = 150, less 960, gives -810.
  // For y it is 200 / (2/3) = 300.
  EXPECT_NEAR(rect->anchoredPosition().x, -810, 0.01f);
  EXPECT_NEAR(rect->anchoredPosition().y, 300, 0.01f);

  // A new screen keeps the anchored position and moves the pixels.
  t.ui.setScreenSize({1920, 1080});
  t.frames(1);
  // At scale 1 the same anchored position gives 960 - 810 = 150 pixels.
  EXPECT_NEAR(item->transform().position().x, 150, 1e-3f);
  EXPECT_NEAR(item->transform().position().y, 300, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition().x, -810, 0.01f);

  // Changing the pivot keeps the anchored position, so the rectangle moves around the point.
  rect->setPivot(Vec2(0, 0));
  // The point at x = 150 was the middle of the 300 wide rectangle and is now its left edge, so the
  // left side moves from 0 to 150.
  EXPECT_NEAR(rect->screenRect().min.x, 150, 0.01f);
}

TEST(CanvasLayout, AnElementMovedToAnotherParentKeepsItsPlaceThenFollowsTheNewParent) {
  UiTest t;
  t.load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Left", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [400, 400] } ], "children": [
        { "name": "Knob", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "anchoredPosition": [10, 0], "sizeDelta": [50, 50] } ] } ] },
      { "name": "Right", "components": [ { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "anchoredPosition": [-100, 100], "sizeDelta": [400, 400] } ] } ] } ] })");
  auto knob = t.get("UI/Left/Knob");
  // Left spans 100 to 500 on both axes with its centre at 300, so the knob's centre is at (310,
  // 300).
  expectRect(knob->screenRect(), {285, 275}, {335, 325});
  knob->object().transform().setParent(t.engine.find("UI/Right"));
  expectRect(knob->screenRect(), {285, 275}, {335, 325});
  // Right spans 1420 to 1820 with its centre at 1620. Keeping the knob at 310 therefore takes 310
  // - 1620 = -1310.
  EXPECT_NEAR(knob->anchoredPosition().x, 10 - 1320, 0.01f) << "measured from the new parent's centre";
  t.get("UI/Right")->setAnchoredPosition(Vec2(-200, 100));
  // Right moved 100 to the left and took the knob with it.
  expectRect(knob->screenRect(), {185, 275}, {235, 325});
}

TEST(CanvasLayout, ScreenPointsBecomeLocalPointsFromThePivot) {
  UiTest t({1280, 720});
  t.load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Stick", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
        "pivot": [0.5, 0], "anchoredPosition": [0, 30], "sizeDelta": [300, 80] } ] } ] },
    { "name": "Loose", "components": [ { "type": "RectTransform" } ] } ] })");
  auto stick = t.get("UI/Stick");
  struct Case {
    Vec2 screen, local;
  };
  // At scale 2/3 the pivot is at pixel (640, 20). The point (740, 73.333) is 100 and 53.333 pixels
  // away, which is 150 and 80 units; the screen corner gives -640 * 1.5 = -960 and -20 * 1.5 =
  // -30.
  for (const Case& c : {Case{{640, 20}, {0, 0}}, Case{{740, 73.333f}, {150, 80}}, Case{{0, 0}, {-960, -30}}}) {
    auto local = stick->screenPointToLocalPoint(c.screen);
    // The conversion can fail, so the result must be checked before it is read.
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, c.local.x, 0.01f);
    EXPECT_NEAR(local->y, c.local.y, 0.01f);
  }
  // rect() uses the same local units from the pivot, so it matches the points above and not the
  // pixels.
  expectRect(stick->rect(), {-150, 0}, {150, 80});
  EXPECT_FALSE(t.get("Loose")->screenPointToLocalPoint({1, 1})) << "outside any canvas the conversion fails";
  EXPECT_EQ(t.get("Loose")->size(), Vec2(0));
}

namespace {

/// A pinhole camera with a 60 degree vertical view over the screen, as the renderer would inject.
ScreenProjection pinhole(Vec2 screen) {
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float aspect = screen.x / screen.y;
  ScreenProjection p;
  // The lambdas outlive this function, so they capture by value. At a given distance the view
  // reaches distance * tanHalf up and down from its axis, and that times the aspect to each side.
  p.screenToWorld = [=](const Object& cam, Vec2 s, float distance) {
    Vec2 ndc = s / screen * 2.0f - 1.0f;
    Vec3 local(ndc.x * distance * tanHalf * aspect, ndc.y * distance * tanHalf, distance);
    return cam.transform().position() + cam.transform().rotation() * local;
  };
  p.worldToScreen = [=](const Object& cam, Vec3 world) {
    Vec3 local = glm::inverse(cam.transform().rotation()) * (world - cam.transform().position());
    // The exact inverse of the mapping above: the division by depth undoes the multiplication by
    // distance. It holds for points in front of the camera, where z is positive.
    Vec2 ndc(local.x / (local.z * tanHalf * aspect), local.y / (local.z * tanHalf));
    return (ndc + 1.0f) * 0.5f * screen;
  };
  return p;
}

}  // namespace

TEST(CanvasLayout, ACameraCanvasSitsInFrontOfItsCameraAndProjectsBackOntoItsRectangles) {
  UiTest t({1280, 720});
  t.ui.projection = pinhole({1280, 720});
  // The camera is shifted and turned about two axes, so a canvas placed without regard to the
  // camera's rotation would miss the expected points.
  t.load(R"({ "objects": [
    { "name": "Cam", "position": [2, 1, -3], "rotation": [10, 30, 0] },
    { "name": "UI", "components": [ { "type": "Canvas", "renderMode": "camera", "worldCamera": "Cam",
        "planeDistance": 5 } ], "children": [
      { "name": "Knob", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
          "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [200, 100] },
        { "type": "Image" }, { "type": "PointerProbe" } ] } ] } ] })");
  t.frames(1);
  ObjectRef cam = t.engine.find("Cam");
  auto knob = t.get("UI/Knob");
  Vec3 canvasCentre = t.engine.find("UI")->transform().position();
  // planeDistance is 5, so the canvas centre must lie five units along the camera's forward
  // direction.
  EXPECT_NEAR(glm::length(canvasCentre - (cam->transform().position() + cam->transform().forward() * 5.0f)), 0, 1e-3f);

  // Takes the knob's pivot from the layout into the world and back to the screen. It is the upper
  // right corner, 10 units in from both edges: 1910 * 2/3 = 1273.333 and 1070 * 2/3 = 713.333.
  Vec2 pivotOnScreen = t.ui.worldToScreenPoint(cam, knob->object().transform().position());
  EXPECT_NEAR(pivotOnScreen.x, 1273.333f, 0.05f);
  EXPECT_NEAR(pivotOnScreen.y, 713.333f, 0.05f);
  // A camera canvas still reports flat screen pixels, the same as an overlay with this placement.
  expectRect(knob->screenRect(), {1140, 646.667f}, {1273.333f, 713.333f});

  // (1200, 700) lies inside the knob's rectangle, so the press reaches its probe.
  t.step({ui_testing::press(3, {1200, 700})});
  auto& events = knob->object().getComponent<ui_testing::PointerProbe>()->events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].pressCamera, cam) << "a camera canvas's events carry its camera";

  Vec2 flat = t.ui.worldToScreenPoint(nullptr, Vec3(12, 34, 56));
  EXPECT_EQ(flat, Vec2(12, 34)) << "without a camera a world point is read as overlay pixels";
}

TEST(CanvasLayout, BadLayoutValuesInSceneFilesAreRefusedWithTheField) {
  struct Case {
    const char* component;
    const char* mention;
  };
  // Each entry has one bad field: a number above its range, a zero reference width, two unknown
  // words, and a vector with too few numbers.
  const Case cases[] = {
      {R"({ "type": "Canvas", "matchWidthOrHeight": 1.5 })", "Canvas.matchWidthOrHeight"},
      {R"({ "type": "Canvas", "referenceResolution": [0, 1080] })", "Canvas.referenceResolution"},
      {R"({ "type": "Canvas", "renderMode": "world" })", "Canvas.renderMode"},
      {R"({ "type": "Text", "alignment": "middle" })", "Text.alignment"},
      {R"({ "type": "RectTransform", "pivot": [0.5] })", "RectTransform.pivot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // A fresh engine for each case keeps whatever a refused load left behind out of the next one.
    UiTest t;
    try {
      t.load(std::string(R"({ "objects": [ { "name": "UI", "components": [ )") + c.component + " ] } ] }", "Bad");
      // Reached only when the load did not throw. Any exception other than SceneError escapes the
      // handler and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
      // Besides the field, the message has to name the object, since a scene may hold many
      // components of one type.
      EXPECT_NE(std::string(e.what()).find("'UI'"), std::string::npos) << e.what();
    }
  }
}
