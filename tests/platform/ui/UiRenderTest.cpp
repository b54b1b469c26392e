/*
 * Draws a small canvas through the UI system into an offscreen GL context, then reads the
 * framebuffer back and compares pixels with the scene's geometry. The context has to exist before
 * the engine draws and has to outlive it, so it is created first and destroyed last. Window,
 * screen size and canvas reference resolution are all 320 x 240, which makes one canvas unit one
 * pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/ui/Canvas.h"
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
    // SDL picks its video driver inside SDL_Init, so the variable has to be set before that call.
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
    // A failed window leaves the context null as well, so this one check keeps SDL's message for
    // both failures.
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

// glReadPixels counts rows from the bottom. Canvas y grows upward too, so box coordinates are
// passed here without flipping.
glm::u8vec4 pixel(int x, int y) {
  glm::u8vec4 p;
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
  return p;
}

// Compares alpha as well as colour. With the default tolerance a channel of 247 still passes for
// 255, while 246 fails.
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
  // A child's position counts from its parent's corner: Blue covers (100,60)-(160,80) and overlaps
  // Red, (20,20)-(120,100), where the test samples (110,70). Ring's radius is half its side, which
  // makes it a circle around (200,60).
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
  // The corner's arc is centred on (40,40) with radius 20; this pixel's centre is about 26 away
  // from it.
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
  // Starts above the shapes, which end at y 100; Red's own pixels would otherwise count as lit
  // outside the label.
  for (int y = 120; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool lit = label[size_t(y) * size_t(w) + size_t(x)].x > 128;
      bool inBox = x >= 20 && x < 300 && y >= 140 && y < 220;
      (lit && inBox ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 300) << "the label's glyphs are drawn";
  EXPECT_EQ(outside, 0) << "within its box";
  // Called while the context still exists, since GL objects can be deleted only with their context
  // current.
  ui.releaseGraphics();
}
