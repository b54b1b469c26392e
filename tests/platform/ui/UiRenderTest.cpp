#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRenderer.h"
#include "UiFixture.h"
#include "support/GlRequired.h"

using namespace platform;
using ui_testing::box;

// The GL driver keeps a few allocations past SDL_Quit (a bare context made and dropped shows the
// same); leak checks of the UI's own code run in the headless UI tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

/// A hidden window with a GL 3.3 core context on SDL's offscreen driver: no display needed.
class OffscreenGl {
 public:
  OffscreenGl(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = SDL_GetError();
  }
  ~OffscreenGl() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

glm::u8vec4 pixel(int x, int y) {
  glm::u8vec4 p;
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
  return p;
}

bool near(glm::u8vec4 p, glm::u8vec4 want, int tolerance = 8) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(p[i]) - int(want[i])) > tolerance) return false;
  return true;
}

}  // namespace

TEST(UiRender, ShapesAndLabelsLandOnTheirPixelsInHierarchyOrder) {
  const int w = 320, h = 240;
  OffscreenGl gl(w, h);
  if (!gl.ok()) DOORS_WITHOUT_GL("no offscreen GL here: " << gl.error());

  testing_support::TestEngine t;
  registerUiTypes(t.engine.types());
  UiOptions options;
  options.draw = true;
  UiSystem& ui = t.engine.addSystem<UiSystem>(options);
  ui.setScreenSize({w, h});
  t.load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas", "referenceResolution": [320, 240] } ],
    "children": [ )" +
         box("Red", {20, 20}, {100, 80}, R"({ "type": "Image", "color": [1, 0, 0, 1], "cornerRadius": 20 })",
             box("Blue", {80, 40}, {60, 20}, R"({ "type": "Image", "color": [0, 0, 1, 1] })")) +
         ", " +
         box("Ring", {160, 20}, {80, 80},
             R"({ "type": "Image", "color": [0, 1, 0, 1], "cornerRadius": 40, "outlineWidth": 6 })") +
         ", " + box("Label", {20, 140}, {280, 80}, R"({ "type": "Text", "text": "Hi", "fontSize": 60 })") +
         ", " + box("Hidden", {250, 150}, {50, 50}, R"({ "type": "Image", "color": [1, 1, 0, 1], "enabled": false })") +
         " ] } ] }");

  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  t.frames(1);
  glFinish();

  const glm::u8vec4 black(0, 0, 0, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
  EXPECT_TRUE(near(pixel(60, 60), red)) << "inside the rounded box";
  EXPECT_TRUE(near(pixel(21, 21), black)) << "a rounded corner leaves its tip empty";
  EXPECT_TRUE(near(pixel(20, 50), red)) << "the straight edge is filled to its first pixel";
  EXPECT_TRUE(near(pixel(119, 50), red)) << "and to its last";
  EXPECT_TRUE(near(pixel(120, 50), black)) << "nothing past the edge";
  EXPECT_TRUE(near(pixel(110, 70), blue)) << "a child draws over its parent";
  EXPECT_TRUE(near(pixel(200, 60), black)) << "an outline leaves the middle empty";
  EXPECT_TRUE(near(pixel(200, 22), green)) << "and draws its ring";
  EXPECT_TRUE(near(pixel(275, 175), black)) << "a disabled image is not drawn";

  std::vector<glm::u8vec4> label(size_t(w) * size_t(h));
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, label.data());
  int inside = 0, outside = 0;
  for (int y = 120; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool lit = label[size_t(y) * size_t(w) + size_t(x)].x > 128;
      bool inBox = x >= 20 && x < 300 && y >= 140 && y < 220;
      (lit && inBox ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 300) << "the label's glyphs are drawn";
  EXPECT_EQ(outside, 0) << "within its box";
  ui.releaseGraphics();
}

// The renderer draws only a band along a shape's edge through the distance test and the middle
// as plain fill (or nothing, inside an outline); the picture must be the distance test's
// everywhere, with no seam, gap or double-blended pixel where the pieces meet.
TEST(UiRender, ShapesSplitIntoFillAndEdgeMatchTheDistanceTestOnEveryPixel) {
  const int w = 160, h = 120;
  OffscreenGl gl(w, h);
  if (!gl.ok()) DOORS_WITHOUT_GL("no offscreen GL here: " << gl.error());
  struct Case {
    const char* what;
    UiRect box;
    float radius, outline;
  };
  const Case cases[] = {
      {"square corners, edges between pixels", {{10.3f, 12.6f}, {140.7f, 101.2f}}, 0, 0},
      {"rounded box", {{8, 10}, {150, 110}}, 20, 0},
      {"circle", {{20.25f, 0.25f}, {139.75f, 119.75f}}, 60, 0},
      {"pill, radius past half the height", {{5, 40}, {155, 80}}, 45, 0},
      {"ring", {{30, 10}, {130, 110}}, 50, 6},
      {"outlined rounded box, thin line", {{10, 10}, {150, 110}}, 12, 1.5f},
      {"outline wider than the radius", {{10, 10}, {150, 110}}, 4, 9},
      {"too small for a plain middle", {{70, 50}, {72.5f, 53}}, 1, 0},
  };
  UiRenderer renderer;
  std::vector<glm::u8vec4> pixels(size_t(w) * size_t(h));
  for (const Case& c : cases) {
    UiImage image;
    image.cornerRadius = c.radius;
    image.outlineWidth = c.outline;
    UiDrawItem item;
    item.graphic = &image;
    item.screenRect = c.box;
    item.color = Color(1, 1, 1, 1);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.draw({item}, Vec2(w, h), nullptr);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    const Vec2 centre = c.box.center(), half = c.box.size() * 0.5f;
    const float r = std::min(c.radius, std::min(half.x, half.y));
    int wrong = 0, covered = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 q = glm::abs(Vec2(x + 0.5f, y + 0.5f) - centre) - half + Vec2(r);
        const float d = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        // Pixels are shaded where their centres fall inside the box (no centre sits on an edge here).
        const bool inside = c.box.contains(Vec2(x + 0.5f, y + 0.5f));
        float coverage = inside ? std::clamp(0.5f - d, 0.0f, 1.0f) : 0.0f;
        if (c.outline > 0) coverage *= std::clamp(0.5f + d + c.outline, 0.0f, 1.0f);
        const int want = int(coverage * 255.0f + 0.5f), got = pixels[size_t(y) * size_t(w) + size_t(x)].x;
        covered += want > 0;
        if (std::abs(got - want) > 2 && wrong++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) + ", not " +
                  std::to_string(want);
      }
    EXPECT_GT(covered, 0) << c.what;
    EXPECT_EQ(wrong, 0) << c.what << ": first " << first;
  }
}
