#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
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

/// An image item: `image` takes the shape, the item the place and colour.
UiDrawItem shapeItem(UiImage& image, UiRect box, float radius, float outline, Color color) {
  image.cornerRadius = radius;
  image.outlineWidth = outline;
  UiDrawItem item;
  item.graphic = &image;
  item.screenRect = box;
  item.color = color;
  return item;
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
      {"rounded box, edges a little past pixel centres", {{10.6f, 12.7f}, {140.4f, 101.3f}}, 10, 0},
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
    const UiDrawItem item = shapeItem(image, c.box, c.radius, c.outline, Color(1, 1, 1, 1));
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

namespace {

struct Picture {
  int width, height;
  std::vector<glm::u8vec4> pixels;
};

/// The renderer's picture of `items` over a blue-grey background.
Picture drawOver(UiRenderer& renderer, const std::vector<UiDrawItem>& items, const Font& font, int w, int h) {
  glViewport(0, 0, w, h);
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.draw(items, Vec2(w, h), &font);
  Picture p{w, h, std::vector<glm::u8vec4>(size_t(w) * size_t(h))};
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
  return p;
}

/// Pixels that differ at all, and the largest difference in a channel.
struct Difference {
  int pixels = 0, most = 0;
};

Difference compare(const Picture& a, const Picture& b) {
  Difference d;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a.pixels[i][c]) - int(b.pixels[i][c])));
    d.pixels += most > 0;
    d.most = std::max(d.most, most);
  }
  return d;
}

int inked(const Picture& p) {
  const glm::u8vec4 background = p.pixels.front();
  return int(std::count_if(p.pixels.begin(), p.pixels.end(), [&](glm::u8vec4 q) { return q != background; }));
}

}  // namespace

// A label that looks the same as on the frame before is drawn from kept coverage: its picture must
// be the glyph-by-glyph one (1-2 levels on a few edge pixels at most), in any colour, after its
// text changes, and when the kept labels outgrow their texture and are packed anew.
TEST(UiRender, KeptLabelsLookAsWhenDrawnGlyphByGlyph) {
  const int w = 320, h = 240;
  OffscreenGl gl(w, h);
  if (!gl.ok()) DOORS_WITHOUT_GL("no offscreen GL here: " << gl.error());
  std::unique_ptr<Font> font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

  struct Label {
    const char* text;
    UiRect box;
    float size;
    TextAlignment alignment;
  };
  // Fractional places and sizes, kerned pairs whose glyph boxes overlap, wrapped lines, lines whose
  // accents and descenders share pixel rows, and the same text at two places.
  const Label labels[] = {
      {"AVAWAY Tj fly", {{10.3f, 200.6f}, {300, 236}}, 27.5f, TextAlignment::TopLeft},
      {"Keyboard and mouse: hold the right button and move to look around", {{20, 90}, {300, 190}}, 19.25f,
       TextAlignment::Center},
      {"Level 12", {{5.5f, 5.25f}, {120, 40}}, 30, TextAlignment::BottomLeft},
      {"Level 12", {{170, 5.75f}, {310.5f, 40}}, 30, TextAlignment::Right},
      {"OK", {{140, 50}, {180, 80}}, 14, TextAlignment::Center},
      {"gjpqy\nÃÃÃÃ\ngjpqy\nÃÃÃ", {{200, 40.4f}, {318, 160}}, 17.6f, TextAlignment::TopLeft},
  };
  std::vector<Text> texts(std::size(labels));
  auto itemsIn = [&](Color color) {
    std::vector<UiDrawItem> items;
    for (size_t i = 0; i < texts.size(); ++i) {
      texts[i].text = labels[i].text;
      texts[i].fontSize = labels[i].size;
      texts[i].alignment = labels[i].alignment;
      UiDrawItem item;
      item.graphic = &texts[i];
      item.screenRect = labels[i].box;
      item.color = color;
      items.push_back(item);
    }
    return items;
  };

  UiRenderer direct(glm::ivec2(0));  // keeps nothing: every frame glyph by glyph
  UiRenderer renderer;
  auto expectAlike = [&](const std::vector<UiDrawItem>& items, const std::string& what) {
    const Picture want = drawOver(direct, items, *font, w, h), got = drawOver(renderer, items, *font, w, h);
    const Difference d = compare(want, got);
    EXPECT_LE(d.most, 2) << what;
    EXPECT_LE(d.pixels, inked(want) / 100) << what << ": " << d.pixels << " of " << inked(want) << " pixels differ";
    EXPECT_GT(inked(want), 1000) << what;
  };

  const std::vector<UiDrawItem> white = itemsIn(Color(1));
  for (int frame = 0; frame < 3; ++frame) expectAlike(white, "white, frame " + std::to_string(frame));
  EXPECT_EQ(renderer.keptLabels(), texts.size());
  EXPECT_EQ(direct.keptLabels(), 0u);

  expectAlike(itemsIn(Color(1, 0.5f, 0.1f, 0.45f)), "faded orange, from the kept coverage");
  EXPECT_EQ(renderer.keptLabels(), texts.size()) << "a colour change keeps them";

  std::vector<UiDrawItem> changed = itemsIn(Color(1));
  for (int frame = 0; frame < 3; ++frame) {
    texts[2].text = "Level 13";
    texts[1].text = "Touch: drag anywhere else to look";
    expectAlike(changed, "changed text, frame " + std::to_string(frame));
  }

  // Room for about two labels: the sets take turns, so slots are reused by other labels.
  UiRenderer small(glm::ivec2(240, 40));
  std::vector<UiDrawItem> all = itemsIn(Color(1));
  const std::vector<UiDrawItem> sets[] = {{all[2], all[4]}, {all[0]}, {all[3], all[4]}, {all[2], all[4]}};
  for (int round = 0; round < 2; ++round)
    for (size_t s = 0; s < std::size(sets); ++s)
      for (int frame = 0; frame < 3; ++frame) {
        const Picture want = drawOver(direct, sets[s], *font, w, h), got = drawOver(small, sets[s], *font, w, h);
        const Difference d = compare(want, got);
        EXPECT_LE(d.most, 2) << "set " << s << ", frame " << frame;
        EXPECT_LE(d.pixels, inked(want) / 100) << "set " << s << ", frame " << frame;
      }
  EXPECT_GT(small.keptLabels(), 0u);
}

// Pieces of one program are drawn together where nothing listed between them overlaps; where
// something does, a later item still blends over the earlier one.
TEST(UiRender, ItemsDrawnTogetherByProgramKeepTheirOrderWhereTheyOverlap) {
  const int w = 320, h = 160;
  OffscreenGl gl(w, h);
  if (!gl.ok()) DOORS_WITHOUT_GL("no offscreen GL here: " << gl.error());
  std::unique_ptr<Font> font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

  UiImage square, rounded;
  rounded.cornerRadius = 12;
  Text label;
  label.text = "over and under";
  label.fontSize = 30;
  auto item = [](const Graphic& g, UiRect box, Color color) {
    UiDrawItem i;
    i.graphic = &g;
    i.screenRect = box;
    i.color = color;
    return i;
  };
  // A chain of items each over the one before (one of them opaque), and one apart from all.
  const UiDrawItem apart = item(square, {{250, 10}, {300, 60}}, Color(1, 1, 0, 0.5f));
  const std::vector<UiDrawItem> chain = {
      item(square, {{10, 10}, {60, 60}}, Color(1, 0, 0, 0.5f)),
      item(rounded, {{40.5f, 40}, {100, 100.5f}}, Color(0, 1, 0, 0.5f)),
      item(rounded, {{70, 50.5f}, {120.5f, 110}}, Color(0.9f, 0.3f, 0.1f, 1)),
      item(square, {{80, 80}, {130, 130}}, Color(0, 0, 1, 0.5f)),
      item(label, {{90, 90}, {310, 140}}, Color(1, 1, 1, 0.8f)),
      item(square, {{95, 95}, {200, 125}}, Color(0.2f, 0.9f, 0.6f, 0.5f)),
  };
  std::vector<UiDrawItem> all = chain;
  all.insert(all.begin() + 2, apart);

  UiRenderer renderer(glm::ivec2(0));  // glyph by glyph, so each item draws the same on its own
  const Picture together = drawOver(renderer, all, *font, w, h);
  const size_t runs = renderer.screenRuns();
  // The same background as drawOver's, then one item a call: nothing can be drawn out of order.
  glClear(GL_COLOR_BUFFER_BIT);
  for (const UiDrawItem& i : all) renderer.draw({i}, Vec2(w, h), font.get());
  Picture oneByOne{w, h, std::vector<glm::u8vec4>(size_t(w) * size_t(h))};
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, oneByOne.pixels.data());
  const Difference d = compare(oneByOne, together);
  EXPECT_EQ(d.pixels, 0) << "the largest difference is " << d.most;

  drawOver(renderer, chain, *font, w, h);
  EXPECT_EQ(renderer.screenRuns(), runs) << "the item apart from the others adds no draw call";
}

// The scene is left out under the pixels opaquePixels names, so they must come out exactly the
// panel's colour whatever lies under them, and still be most of the panel.
TEST(UiRender, OpaquePixelsOfAPanelAreItsColourOverAnyBackground) {
  const int w = 160, h = 120;
  OffscreenGl gl(w, h);
  if (!gl.ok()) DOORS_WITHOUT_GL("no offscreen GL here: " << gl.error());
  struct Case {
    const char* what;
    UiRect box;
    float radius, outline, alpha;
    float leastShare;  ///< of the pixels that are the colour over both backgrounds; 0: none named
  };
  const Case cases[] = {
      {"square corners, edges between pixels", {{10.3f, 12.6f}, {140.7f, 101.2f}}, 0, 0, 1, 0.9f},
      {"rounded box", {{8, 10}, {150, 110}}, 20, 0, 1, 0.75f},
      {"rounded box, edges a little past pixel centres", {{10.6f, 12.7f}, {140.4f, 101.3f}}, 10, 0, 1, 0.85f},
      {"circle", {{20.25f, 0.25f}, {139.75f, 119.75f}}, 60, 0, 1, 0.55f},
      {"partly off the screen", {{-40.5f, 30.2f}, {100.5f, 160.7f}}, 16, 0, 1, 0.8f},
      {"alpha a hair below one, still 255", {{8, 10}, {150, 110}}, 20, 0, 0.999f, 0.75f},
      {"see-through", {{8, 10}, {150, 110}}, 20, 0, 0.92f, 0},
      {"outline", {{8, 10}, {150, 110}}, 20, 6, 1, 0},
      {"too small for a plain middle", {{70, 50}, {72.5f, 53}}, 1, 0, 1, 0},
  };
  UiRenderer renderer;
  const Color colour(0.2f, 0.6f, 0.4f, 1);
  const glm::u8vec4 want(51, 153, 102, 255);
  auto drawOn = [&](const UiDrawItem& item, float background) {
    glViewport(0, 0, w, h);
    glClearColor(background, background, background, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.draw({item}, Vec2(w, h), nullptr);
    std::vector<glm::u8vec4> pixels(size_t(w) * size_t(h));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  for (const Case& c : cases) {
    UiImage image;
    const UiDrawItem item = shapeItem(image, c.box, c.radius, c.outline, Color(colour.x, colour.y, colour.z, c.alpha));
    const PixelRect named = UiRenderer::opaquePixels(item);
    const auto black = drawOn(item, 0), white = drawOn(item, 1);
    int exact = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        const bool same = black[i] == want && white[i] == want;
        exact += same;
        const bool inNamed = x >= named.min.x && x < named.max.x && y >= named.min.y && y < named.max.y;
        if (inNamed && !same && wrong++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    EXPECT_EQ(wrong, 0) << c.what << ": first " << first << " shows what lies under it";
    if (c.leastShare > 0) {
      // Only the part on the screen was counted.
      const PixelRect on{glm::max(named.min, glm::ivec2(0)), glm::min(named.max, glm::ivec2(w, h))};
      EXPECT_GE(double(on.area()), c.leastShare * exact) << c.what << ": " << on.area() << " of " << exact;
    } else {
      EXPECT_TRUE(named.empty()) << c.what;
    }
  }
}
