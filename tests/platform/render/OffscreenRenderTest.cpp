// Renders the demo room scene through the engine with SDL's offscreen video driver (GL through
// EGL, no display needed) and checks pixels of the picture.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "support/OffscreenWindow.h"
#include "support/TempFolder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/CameraTypes.h"
#include "platform/render/DemoRoom.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

using namespace platform;

namespace {

// A constant expression because it is also passed as template arguments to the fixture's base
// class. The pictures are compared against this size, so pixel columns run from 0 to 319 and rows
// from 0 to 179.
constexpr glm::ivec2 kSize{320, 180};

// Asks the decoder for four channels whatever the file holds, so the bytes line up with an RGBA
// picture. A file that can't be read gives an empty Image, which the size checks in shoot then
// report.
Image readPng(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) return {};
  Image image(w, h);
  // The widening to size_t comes before the multiplication, so the byte count is not computed in
  // int. A full picture is 320 * 180 * 4 = 230400 bytes.
  std::copy(data, data + size_t(w) * size_t(h) * 4, image.bytes().begin());
  // The decoder allocated the buffer, so it must be released here, after the copy and before
  // returning.
  stbi_image_free(data);
  return image;
}

// Maps bytes 0..255 to 0..1 and drops alpha.
glm::vec3 rgb(glm::u8vec4 p) { return glm::vec3(p) / 255.0f; }
// A plain unweighted sum from 0 to 3. It serves to compare the same spot in two pictures, not as a
// measure of perceived light.
float brightness(glm::vec3 c) { return c.x + c.y + c.z; }

class OffscreenRender : public testing_support::OffscreenWindowSuite<kSize.x, kSize.y> {
 protected:

  void SetUp() override {
    OffscreenWindowSuite::SetUp();
    // A skip or fatal failure in the base's SetUp returns from that function alone, so it has to
    // be checked here before window_ is dereferenced.
    if (IsSkipped() || HasFatalFailure()) return;
    // Types, scene sections and materials are registered before the scene text is loaded, because
    // the text refers to them by name.
    registerCameraTypes(engine.types());
    registerRenderTypes(engine.types());
    addRenderSections(engine);
    addBuiltinMaterials(engine.assets());
    engine.addSystem<CameraRigSystem>();
    render = &engine.addSystem<RenderSystem>(*window_);
    engine.loadSceneText("demo-room.json", DemoRoom::sceneText(), "Demo");
  }

  // Runs one frame and returns its picture, as written to and read back from a PNG.
  Image shoot(const std::string& name) {
    const auto file = output.path() / (name + ".png");
    // Without this a picture left under the same name could stand in for one that failed to be
    // written.
    std::filesystem::remove(file);
    // The request is carried out by the next frame, so it has to come first and the error can be
    // read only afterwards.
    render->requestScreenshot(file);
    engine.frame(1.0 / 60.0, 0);
    EXPECT_EQ(render->lastScreenshotError(), "");
    // Read back before the swap, since a back buffer's contents are no longer defined once it has
    // been swapped.
    const Image captured = render->capture();
    window_->swap();
    Image loaded = readPng(file);
    EXPECT_EQ(loaded.width(), kSize.x) << file;
    EXPECT_EQ(loaded.height(), kSize.y) << file;
    EXPECT_EQ(loaded.bytes(), captured.bytes()) << "the PNG holds the picture before the swap";
    return loaded;
  }

  /// An opaque box of `m` over [lo, hi] that casts shadows.
  static DrawItem box(const Material& m, glm::vec3 lo, glm::vec3 hi) {
    return DrawItem{PrimitiveShape::Cube, &m, glm::scale(glm::translate(glm::mat4(1), (lo + hi) * 0.5f), hi - lo),
                    true, 0};
  }
  static int differing(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.bytes().size(); ++i) n += a.bytes()[i] != b.bytes()[i];
    return n;
  }
  /// A box room round the camera (0, 1.6, -9), which looks along +z at the floor and the far
  /// wall, with no roof yet: the floor, then the west wall (the one the slanted light comes in
  /// by), the east, near and far walls, all rising to y = 4.5.
  RenderFrame roomUnderSlantedLight() {
    RenderSettings::of(engine).fog = false;
    engine.frame(1.0 / 60.0, 0);
    RenderFrame frame = render->lastFrame();
    EXPECT_TRUE(frame.light.has_value());
    frame.light = frame.light.value_or(DirectionalLight{});
    frame.light->direction = glm::vec3(1, -1, 0.3f);
    frame.light->shadows = true;
    frame.items = {
        box(grey, {-5, -0.5f, -10}, {5, 0, 4}),
        box(grey, kWestLo, kWestHi),
        box(grey, {5, -0.5f, -10.5f}, {5.5f, 4.5f, 4.5f}),
        box(grey, {-5.5f, -0.5f, -10.5f}, {5.5f, 4.5f, -10}),
        box(grey, {-5.5f, -0.5f, 4}, {5.5f, 4.5f, 4.5f}),
    };
    return frame;
  }
  static constexpr glm::vec3 kWestLo{-5.5f, -0.5f, -10.5f}, kWestHi{-5, 4.5f, 4.5f};
  const Material grey{"Grey", {0.6f, 0.6f, 0.55f, 1}};

  struct Shot {
    Image image;
    int inShadow, drawn;  // colour-pass draws with no lookup, instances drawn
  };
  /// Draws `f` with the resting map read back or not. The map read back on one frame is used on
  /// the next, so the second frame is the one taken.
  Shot settled(const RenderFrame& f, bool readback) {
    Renderer& renderer = render->renderer();
    renderer.setShadowDepthReadback(readback);
    for (int i = 0; i < 2; ++i) {
      renderer.render(f, kSize);
      if (i == 0) window_->swap();
    }
    Shot shot{renderer.capture(kSize), renderer.lastStats().inShadow, renderer.lastStats().instances};
    window_->swap();
    return shot;
  }

  // Projects with the camera of the last drawn frame, so at least one frame must have run. The
  // fraction is cut off: a screen position of 100.7 falls in pixel 100.
  glm::ivec2 pixelOf(glm::vec3 world) const {
    const glm::vec3 s = render->lastFrame().camera.worldToScreen(world);
    return {int(s.x), int(s.y)};
  }
  // The pixel is found with the latest frame's camera, not the one that took the given image.
  // Comparing two pictures therefore relies on the camera standing still between them. The point
  // must project inside the picture, which is not checked here.
  glm::vec3 colourAt(const Image& image, glm::vec3 world) const {
    const glm::ivec2 p = pixelOf(world);
    return rgb(image.at(p.x, p.y));
  }

  /// Where the pictures go: a folder of this test's own, as suites may run side by side.
  testing_support::TempFolder output{"render"};
  Engine engine;
  // Set at the end of a successful SetUp and null before that. It refers to the system that engine
  // holds.
  RenderSystem* render = nullptr;
};

// Half a unit from the box's centre toward -Z. Tests project this point to find a pixel that
// belongs to the box.
const glm::vec3 kRedBoxFront = DemoRoom::kRedBoxCentre + glm::vec3(0, 0, -0.5f);

}  // namespace

TEST_F(OffscreenRender, RedBoxIsRedWhereItProjects) {
  // Fog would blend the box toward another colour and blur the ratios tested below.
  RenderSettings::of(engine).fog = false;
  const Image image = shoot("red-box");
  const glm::ivec2 at = pixelOf(kRedBoxFront);
  // The samples reach two pixels sideways and one up or down. With x at most 317 the farthest
  // sample is column 319, the last one, so the fatal check keeps the reads inside the picture.
  ASSERT_TRUE(at.x > 2 && at.y > 2 && at.x < kSize.x - 2 && at.y < kSize.y - 2);
  for (glm::ivec2 d : {glm::ivec2(0, 0), glm::ivec2(2, 1), glm::ivec2(-2, -1)}) {
    const glm::vec3 c = rgb(image.at(at.x + d.x, at.y + d.y));
    EXPECT_GT(c.x, 0.3f) << "pixel " << at.x + d.x << "," << at.y + d.y;
    // Ratios leave room for shading: with red at 0.6, green may be anything below 0.24.
    EXPECT_GT(c.x, 2.5f * c.y);
    EXPECT_GT(c.x, 2.5f * c.z);
  }
  // Above the box is the far wall, not red.
  const glm::vec3 above = colourAt(image, DemoRoom::kRedBoxCentre + glm::vec3(0, 1.5f, 0));
  EXPECT_LT(above.x, 1.5f * above.z);
}

TEST_F(OffscreenRender, FogShiftsTheFarWallTowardTheFogColour) {
  RenderSettings::of(engine).fog = false;
  const Image without = shoot("fog-off");
  RenderSettings::of(engine).fog = true;
  const Image with = shoot("fog-on");

  // Returns how far a spot's colour lies from the fog colour in both pictures, as a length in RGB
  // space. Both were taken by the same camera, so the same pixel is read in each.
  auto towardFog = [&](glm::vec3 world) {
    const float before = glm::length(colourAt(without, world) - DemoRoom::kFogColor);
    const float after = glm::length(colourAt(with, world) - DemoRoom::kFogColor);
    return std::pair{before, after};
  };
  const auto [wallBefore, wallAfter] = towardFog(DemoRoom::kFarWallPoint);
  EXPECT_GT(wallBefore, 0.1f) << "the wall must differ from the fog colour to begin with";
  // More than 40 percent of the gap must close: a distance of 0.5 has to fall below 0.3.
  EXPECT_LT(wallAfter, 0.6f * wallBefore) << "fog pulls the far wall toward its colour";
  // Fog grows with distance: the nearer red box keeps more of its own colour.
  const auto [boxBefore, boxAfter] = towardFog(kRedBoxFront);
  // The ratio is the share of the gap that is left, which cancels the different starting colours.
  // A wall going from 0.5 to 0.2 keeps 0.4 of it, a box going from 0.5 to 0.4 keeps 0.8.
  EXPECT_GT(boxAfter / boxBefore, wallAfter / wallBefore);
}

TEST_F(OffscreenRender, FogBlendedPerVertexMatchesTheSameFogWorkedOutPerPixel) {
  RenderSettings::of(engine).fog = true;
  engine.frame(1.0 / 60.0, 0);
  Renderer& renderer = render->renderer();
  RenderFrame frame = render->lastFrame();
  ASSERT_TRUE(frame.fog.enabled);
  // The floor is one quad, blended per pixel; a small box in its checker keeps the checker's
  // per-vertex blend in the picture.
  const auto floor = std::find_if(frame.items.begin(), frame.items.end(),
                                  [](const DrawItem& item) { return item.mesh == PrimitiveShape::Plane; });
  ASSERT_NE(floor, frame.items.end());
  frame.items.push_back({PrimitiveShape::Cube, floor->material,
                         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-1.5f, 0.6f, -5.5f)), glm::vec3(1.2f)),
                         false, 0});
  auto draw = [&](bool perVertex) {
    renderer.setFogPerVertex(perVertex);
    renderer.render(frame, kSize);
    Image image = renderer.capture(kSize);
    window_->swap();
    return std::make_pair(image, renderer.lastStats().fogPerVertex);
  };
  // The room's own fog, and a thicker one under which more faces keep the per-pixel blend.
  for (const float density : {frame.fog.density, 0.12f}) {
    frame.fog.density = density;
    const auto [perPixel, none] = draw(false);
    const auto [perVertex, draws] = draw(true);
    EXPECT_EQ(none, 0) << density;
    EXPECT_GT(draws, 0) << density << ": the small props are blended per vertex";
    int worst = 0, differing = 0;
    for (size_t i = 0; i < perPixel.bytes().size(); ++i) {
      const int d = std::abs(int(perPixel.bytes()[i]) - int(perVertex.bytes()[i]));
      worst = std::max(worst, d);
      differing += d > 0;
    }
    EXPECT_LE(worst, 1) << density << ": " << differing << " channel values differ";
  }
  renderer.setFogPerVertex(true);
}

TEST_F(OffscreenRender, FloorSeenFromAboveIsDrawnAndShadowedByThePillar) {
  RenderSettings::of(engine).fog = false;
  // Light from behind the camera's right shoulder, so the pillar's shadow falls in view.
  ObjectRef sun = engine.find("Sun");
  sun->transform().setRotation(eulerToQuat({45, 225, 0}));
  const glm::vec3 d = sun->transform().forward();
  auto light = sun->getComponent<Light>();
  // Both pictures use the same light and differ in this flag alone, so a change between them is
  // the shadow's doing.
  light->shadows = false;
  const glm::vec3 magenta(1, 0, 1);
  // A clear colour that the floor does not resemble, so a hole in the floor stands out.
  engine.find("Main Camera")->getComponent<Camera>()->backgroundColor = Color(magenta, 1);
  const Image unshadowed = shoot("no-shadows");

  // Near the camera the floor fills the bottom of the picture, not the clear colour: it
  // survives back-face culling only if its front faces are the clockwise ones.
  const glm::vec3 floor = colourAt(unshadowed, {0.25f, 0, -6});
  EXPECT_GT(glm::length(floor - magenta), 0.5f);
  // Black would pass the check above, being about 1.41 away from magenta, so the floor must also
  // be lit.
  EXPECT_GT(floor.x, 0.3f);

  light->shadows = true;
  const Image shadowed = shoot("shadows");
  // Follow the light from the middle of the pillar's axis down to the floor.
  const glm::vec3 middle = DemoRoom::kPillarTop - glm::vec3(0, 0.5f * DemoRoom::kPillarTop.y, 0);
  // Solves middle.y + t * d.y = 0 for t, which needs light that travels downward (d.y below 0).
  // For a height of 1.5 and d.y of -0.5, t is 3 and the point lands at y = 0.
  const glm::vec3 inShadow = middle + d * (middle.y / -d.y);
  EXPECT_LT(brightness(colourAt(shadowed, inShadow)), 0.75f * brightness(colourAt(unshadowed, inShadow)))
      << "floor at " << inShadow.x << "," << inShadow.z << " lies in the pillar's shadow";
  // Away from any caster the floor looks the same with and without shadows.
  const glm::vec3 open(-4.5f, 0, -4);
  // The tolerance is on the sum of three channels, about 7 of 765 byte steps. A floor that wrongly
  // shadowed itself would exceed it.
  EXPECT_NEAR(brightness(colourAt(shadowed, open)), brightness(colourAt(unshadowed, open)), 0.03f);
}

TEST_F(OffscreenRender, RenderersFollowTheirMaterialEnabledFlagAndObject) {
  RenderSettings::of(engine).fog = false;
  auto box = engine.find("Room/Red Box")->getComponent<MeshRenderer>();
  // Replaces the component's pointer and leaves the old material untouched, so other objects
  // sharing that one keep their look.
  box->material = std::make_shared<Material>("Blue", glm::vec4(0.05f, 0.1f, 0.9f, 1));
  glm::vec3 c = colourAt(shoot("swapped"), kRedBoxFront);
  EXPECT_GT(c.z, 2.0f * c.x) << "the swapped material shows at once";

  box->setEnabled(false);
  c = colourAt(shoot("disabled"), kRedBoxFront);
  EXPECT_LT(c.z, 1.5f * c.x) << "a disabled renderer draws nothing: the wall shows through";

  box->setEnabled(true);
  // The box's own renderer is enabled again first, so what hides it now is its inactive parent.
  // The pixel then shows the camera's background, which the demo scene sets to the fog colour even
  // with fog off.
  engine.find("Room")->setActive(false);
  const Image empty = shoot("room-off");
  EXPECT_LT(glm::length(colourAt(empty, kRedBoxFront) - DemoRoom::kFogColor), 0.02f)
      << "an inactive object's renderers draw nothing";
}

TEST_F(OffscreenRender, ScreenshotToAnUnwritablePlaceIsReportedNotFatal) {
  // The folder is never created, so the write must fail. The frame still has to finish, and the
  // error must name the path.
  render->requestScreenshot(output.path() / "missing-folder" / "x.png");
  engine.frame(1.0 / 60.0, 0);
  EXPECT_NE(render->lastScreenshotError().find("missing-folder"), std::string::npos);
  window_->swap();
}

TEST_F(OffscreenRender, WindowReportsItsSizeAndSwitchesFullscreen) {
  EXPECT_EQ(window_->size(), kSize);
  EXPECT_EQ(window_->drawableSize(), kSize);
  EXPECT_FALSE(window_->glRenderer().empty());
  EXPECT_FALSE(window_->fullscreen());
  window_->setFullscreen(true);
  EXPECT_TRUE(window_->fullscreen());
  window_->setFullscreen(false);
  EXPECT_FALSE(window_->fullscreen());
}

TEST_F(OffscreenRender, AScreenshotHoldsTheScreenUiDrawnAfterTheScene) {
  // The UI draws in its own render hook after the scene's; a screenshot taken inside the scene's
  // hook would miss it.
  UiSystem& ui = engine.addSystem<UiSystem>(UiOptions{.draw = true});
  // The canvas is laid out against this size, so it has to match the picture for the anchors to
  // fall on the sampled pixels.
  ui.setScreenSize(kSize);
  registerUiTypes(engine.types());
  // This scene takes the demo room's place. The panel's anchors run from 0 to 0.5 across with no
  // extra size, so it covers columns 0 to 159 at full height.
  engine.loadSceneText("hud.json", R"({ "objects": [
    { "name": "Cam", "tag": "MainCamera", "position": [0, 1, -5], "components": [ { "type": "Camera" } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 1, 0, 1] } ] } ] } ] })", "Hud");
  const Image image = shoot("ui-in-screenshot");
  // Samples the middle of each half: columns 80 and 240 in row 90, well away from the panel's
  // edge.
  const glm::vec3 left = rgb(image.at(kSize.x / 4, kSize.y / 2));
  const glm::vec3 right = rgb(image.at(3 * kSize.x / 4, kSize.y / 2));
  EXPECT_GT(left.y, 0.9f) << "the green panel covers the left half";
  EXPECT_LT(left.x, 0.1f);
  EXPECT_LT(right.y, 0.9f) << "the right half shows the scene";
  // Done while the window and its GL context still exist, as GL objects can't be deleted without
  // their context.
  ui.releaseGraphics();
}

TEST_F(OffscreenRender, ASmallerRenderScaleStillFillsTheWindowWithTheSamePicture) {
  RenderSettings::of(engine).fog = false;
  // Fills lastFrame once. Both pictures below are drawn from that same data, and pixelOf uses its
  // camera.
  engine.frame(1.0 / 60.0, 0);
  Renderer& renderer = render->renderer();
  // Drives the renderer directly, past the engine, so nothing in the scene can advance between the
  // two pictures. The capture again comes before the swap.
  auto draw = [&](float scale) {
    renderer.setRenderScale(scale);
    renderer.render(render->lastFrame(), kSize);
    Image image = renderer.capture(kSize);
    window_->swap();
    return image;
  };
  // Variables in one declaration are initialised left to right, so the half-scale picture is drawn
  // last and 0.5 is the scale still set afterwards.
  const Image full = draw(1.0f), half = draw(0.5f);
  EXPECT_FLOAT_EQ(renderer.renderScale(), 0.5f);
  const glm::ivec2 at = pixelOf(kRedBoxFront);
  const glm::vec3 c = rgb(half.at(at.x, at.y));
  EXPECT_GT(c.x, 2.5f * c.y) << "the red box where it projects";
  double difference = 0;
  size_t differing = 0;
  for (size_t i = 0; i < full.bytes().size(); ++i) {
    const int d = std::abs(int(full.bytes()[i]) - int(half.bytes()[i]));
    difference += d;
    differing += d > 0;
  }
  EXPECT_GT(differing, 0u) << "drawn smaller, then blown up";
  // The mean difference per byte, alpha included, must stay under 12 of 255, about 5 percent.
  EXPECT_LT(difference / double(full.bytes().size()), 12.0) << "yet the same picture";
  // Scales out of range are clamped rather than refused: 7 becomes 1, and 0.01 becomes the
  // minimum.
  renderer.setRenderScale(7.0f);
  EXPECT_FLOAT_EQ(renderer.renderScale(), 1.0f);
  renderer.setRenderScale(0.01f);
  EXPECT_FLOAT_EQ(renderer.renderScale(), Renderer::kMinRenderScale);
}

TEST_F(OffscreenRender, UnderARoofTheLightAddsNothingAndBesideItAllOfIt) {
  RenderSettings::of(engine).fog = false;
  engine.frame(1.0 / 60.0, 0);
  Renderer& renderer = render->renderer();
  RenderFrame frame = render->lastFrame();
  ASSERT_TRUE(frame.light.has_value());
  // Light from behind the camera and above, so the red box's front face is lit when nothing is
  // in the way; the roof hangs toward the light, out of view.
  frame.light->direction = glm::vec3(0, -1, 1);
  const Material roofMaterial("Roof", {0.5f, 0.5f, 0.5f, 1});
  const DrawItem roof{PrimitiveShape::Cube, &roofMaterial,
                      glm::scale(glm::translate(glm::mat4(1), DemoRoom::kRedBoxCentre + glm::vec3(0, 6, -6)),
                                 glm::vec3(3, 0.2f, 3)),
                      true, 0};
  auto draw = [&](const RenderFrame& f) {
    renderer.render(f, kSize);
    Image image = renderer.capture(kSize);
    window_->swap();
    return colourAt(image, kRedBoxFront);
  };
  const glm::vec3 lit = draw(frame);
  RenderFrame dark = frame;
  dark.light->intensity = 0;
  const glm::vec3 ambientOnly = draw(dark);
  ASSERT_GT(brightness(lit), brightness(ambientOnly) + 0.1f) << "the light reaches the box's front";

  RenderFrame roofed = frame;
  roofed.items.push_back(roof);
  const glm::vec3 underRoof = draw(roofed);
  EXPECT_LT(glm::length(underRoof - ambientOnly), 1.5f / 255) << "the roof takes all the light away";
  roofed.light->shadows = false;
  EXPECT_LT(glm::length(draw(roofed) - lit), 1.5f / 255) << "without shadows the light passes it";
}

TEST_F(OffscreenRender, ARoundMeshIsShadedSmoothlyNotFaceByFace) {
  RenderSettings::of(engine).fog = false;
  engine.frame(1.0 / 60.0, 0);
  Renderer& renderer = render->renderer();
  RenderFrame frame = render->lastFrame();
  ASSERT_TRUE(frame.light.has_value());
  frame.light->direction = glm::vec3(1, -0.3f, 0.2f);
  frame.light->shadows = false;
  const Material grey("Grey", {0.6f, 0.6f, 0.6f, 1});
  const glm::vec3 centre = DemoRoom::kRedBoxCentre + glm::vec3(0, 0.8f, 0);
  frame.items = {{PrimitiveShape::Sphere, &grey, glm::scale(glm::translate(glm::mat4(1), centre), glm::vec3(2.5f)),
                  false, 0}};
  renderer.render(frame, kSize);
  const Image image = renderer.capture(kSize);
  window_->swap();
  // Across the middle of the ball the light falls off from one side to the other: interpolated
  // per pixel it takes about twenty shades there; held per face, one per lit facet crossed (five).
  const glm::ivec2 mid = pixelOf(centre);
  const int radius = pixelOf(centre + glm::vec3(1.25f, 0, 0)).x - mid.x;
  ASSERT_GT(radius, 20) << "the ball is too small in the picture to tell";
  std::set<int> shades;
  for (int x = mid.x - radius * 4 / 5; x <= mid.x + radius * 4 / 5; ++x)
    shades.insert(int(brightness(rgb(image.at(x, mid.y))) * 255.0f + 0.5f));
  EXPECT_GT(shades.size(), 12u) << "distinct shades across the ball";
}

TEST_F(OffscreenRender, AFloorThatCeilingAndWallsTogetherKeepInShadowIsDrawnWithNoLookupAndLooksTheSame) {
  // Slanted light: along the wall it comes in by, the floor's light would pass through that wall,
  // elsewhere through the ceiling; no one of them covers the whole floor.
  const RenderFrame frame = roomUnderSlantedLight();
  const std::vector<DrawItem> roof = {box(grey, {-5.5f, 4, -10.5f}, {5.5f, 4.5f, 4.5f})};
  // The same roof with a 2 x 2 hole, whose light falls on the floor in view.
  const std::vector<DrawItem> holed = {
      box(grey, {-5.5f, 4, -10.5f}, {-4, 4.5f, 4.5f}), box(grey, {-2, 4, -10.5f}, {5.5f, 4.5f, 4.5f}),
      box(grey, {-4, 4, -10.5f}, {-2, 4.5f, -2}), box(grey, {-4, 4, 0}, {-2, 4.5f, 4.5f})};
  auto draw = [&](const std::vector<DrawItem>& ceiling, bool readback) {
    RenderFrame f = frame;
    f.items.insert(f.items.end(), ceiling.begin(), ceiling.end());
    return settled(f, readback);
  };

  const Shot closedLookup = draw(roof, false);
  const Shot closed = draw(roof, true);
  EXPECT_EQ(closedLookup.inShadow, 0) << "no one caster covers the floor";
  // The floor from the map; the roof and the three walls in view by their faces in view, the
  // west wall's and the roof's turned from the light, the east and far walls' dark in the map.
  EXPECT_EQ(closed.inShadow, 5) << "all in view";
  EXPECT_EQ(differing(closed.image, closedLookup.image), 0) << "every pixel as the lookup finds it";

  const Shot openLookup = draw(holed, false);
  const Shot open = draw(holed, true);
  EXPECT_EQ(openLookup.inShadow, 0);
  // Light comes in through the hole: the floor keeps its lookup, and so do the east and far
  // walls. The roof's four pieces and the west wall show only faces turned from the light.
  EXPECT_EQ(open.inShadow, 5);
  EXPECT_EQ(differing(open.image, openLookup.image), 0);
  EXPECT_GT(differing(open.image, closed.image), 100) << "the patch of light is in view";
  render->renderer().setShadowDepthReadback(true);
}

TEST_F(OffscreenRender, WallsWhoseFacesInViewTheLightCannotReachAreDrawnWithNoLookupAndLookTheSame) {
  // The light comes in by the west wall, lighting its outer face; the east wall's inner face is
  // turned to it, but only through the roof or the west wall. The walls rise to the roof's top,
  // so that face's top lies in the lit plane of the roof: only the roof standing in front of it
  // there hides it.
  RenderFrame frame = roomUnderSlantedLight();
  frame.items.push_back(box(grey, {-5.5f, 4, -10.5f}, {5.5f, 4.5f, 4.5f}));
  const CameraView inside = frame.camera;  // (0, 1.6, -9), looking along +z at the far wall
  CameraView outside = inside;             // west of the west wall, looking east at its outer face
  outside.position = {-9, 1.6f, -3};
  outside.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // One renderer throughout, as in the game: answers kept from one view must not carry over.
  auto draw = [&](const CameraView& camera, bool readback) {
    RenderFrame f = frame;
    f.camera = camera;
    return settled(f, readback);
  };

  const Shot in = draw(inside, true);
  const Shot out = draw(outside, true);
  const Shot inAgain = draw(inside, true);
  const Shot inLookup = draw(inside, false);
  const Shot outLookup = draw(outside, false);
  EXPECT_EQ(inLookup.inShadow, 0) << "no one caster covers any of it";
  EXPECT_EQ(in.inShadow, in.drawn) << "inside the closed room nothing in view needs the lookup";
  EXPECT_GE(in.drawn, 4) << "the floor, the east, west and far walls at least";
  EXPECT_EQ(differing(in.image, inLookup.image), 0) << "every pixel as the lookup finds it";
  EXPECT_EQ(inAgain.inShadow, in.inShadow);
  EXPECT_EQ(differing(inAgain.image, in.image), 0);
  // From outside, the west wall's lit face is in view: it keeps its lookup.
  EXPECT_LT(out.inShadow, out.drawn);
  EXPECT_EQ(differing(out.image, outLookup.image), 0) << "the lit face drawn lit";
  const glm::vec3 outerFace(kWestLo.x, 2, -3), innerFace(kWestHi.x, 2, 0);
  auto brightnessAt = [&](const Image& image, const CameraView& camera, glm::vec3 world) {
    const glm::vec3 s = camera.worldToScreen(world);
    return brightness(rgb(image.at(int(s.x), int(s.y))));
  };
  EXPECT_GT(brightnessAt(out.image, outside, outerFace), brightnessAt(in.image, inside, innerFace) + 0.3f)
      << "the light on the outer face";
  render->renderer().setShadowDepthReadback(true);
}

// Where an opaque panel of the screen UI hides the scene, the scene is left out: the picture must
// be the one drawn in full, with fewer of the scene's fragments drawn.
TEST_F(OffscreenRender, UnderAnOpaquePanelTheSceneIsLeftOutAndThePictureStaysTheSame) {
  RenderSettings::of(engine).fog = true;
  engine.frame(1.0 / 60.0, 0);
  Renderer& renderer = render->renderer();
  RenderFrame frame = render->lastFrame();
  // A see-through pane across the panel's edge: the see-through pass is cut as well.
  const Material glass("Glass", {0.6f, 0.8f, 1.0f, 0.5f});
  frame.items.push_back({PrimitiveShape::Cube, &glass,
                         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 1.2f, -4.0f)), glm::vec3(3, 1.5f, 0.2f)),
                         false, 0});
  UiImage panel;
  panel.cornerRadius = 14;
  UiDrawItem item;
  item.graphic = &panel;
  item.screenRect = {{60.4f, 30.6f}, {250.3f, 140.2f}};
  item.color = Color(0.08f, 0.09f, 0.12f, 1);
  UiRenderer ui;
  GLuint query = 0;
  glGenQueries(1, &query);
  auto draw = [&](std::vector<PixelRect> hidden) {
    frame.hidden = std::move(hidden);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    renderer.render(frame, kSize);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    ui.draw({item}, Vec2(kSize), nullptr);
    Image image = renderer.capture(kSize);
    window_->swap();
    return std::make_pair(image, (long long)samples);
  };
  auto differing = [](const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.bytes().size(); i += 4)
      n += !std::equal(a.bytes().begin() + i, a.bytes().begin() + i + 4, b.bytes().begin() + i);
    return n;
  };
  const PixelRect cover = UiRenderer::opaquePixels(item);
  ASSERT_FALSE(Renderer::hiddenArea({cover}, kSize, 1).empty());
  const auto [full, allSamples] = draw({});
  EXPECT_EQ(renderer.lastStats().hiddenPixels, 0);
  const auto [cut, cutSamples] = draw({cover});
  EXPECT_EQ(renderer.lastStats().hiddenPixels, cover.area());
  EXPECT_EQ(differing(full, cut), 0);
  EXPECT_LE(cutSamples + cover.area(), allSamples) << "every pixel under the panel was drawn at least once before";
  // The panel's whole box reaches into its rounded corners and antialiased edge, where the scene
  // shows: left out there, the picture changes.
  const PixelRect box{glm::ivec2(glm::floor(item.screenRect.min)), glm::ivec2(glm::ceil(item.screenRect.max))};
  EXPECT_GT(differing(full, draw({box}).first), 0);
  glDeleteQueries(1, &query);
}
