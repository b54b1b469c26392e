#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/LabelCache.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Font;
struct TextLayout;
struct UiDrawItem;

/// Draws a frame's UI with OpenGL 3.3 core: every rectangle and glyph in one vertex buffer, later
/// items over the earlier ones they overlap, one draw call per run of pieces drawn by the same
/// program (pieces apart from those listed between them join the run of their program). Rounded corners and
/// outlines come from a distance test in the fragment shader, run only on a band along a shape's
/// edge; its middle is drawn as plain fill. A label that looks the same as on the frame before is
/// drawn from a texture of its glyphs' coverage, a few quads along its lines instead of one a
/// glyph. Needs a current context from construction to destruction.
class UiRenderer {
 public:
  /// Compiles the shaders; throws std::runtime_error with the compiler's message when it fails.
  /// Kept labels share a texture of `keptLabels` pixels (none kept when it has no area).
  explicit UiRenderer(glm::ivec2 keptLabels = glm::ivec2(2048, 1024));
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws over what is in the framebuffer; `screen` is its size in pixels. Labels are skipped
  /// without a font.
  void draw(const std::vector<UiDrawItem>& items, Vec2 screen, const Font* font);

  /// How far in from every side of a shape with half size `half` the distance test is sure to
  /// give full cover (no outline) or none (inside an outline of that width), in pixels.
  static float solidInset(Vec2 half, float radius, float outline);
  /// The whole pixels of a box drawn by rect() that end up exactly its colour whatever lay under
  /// them: the plain middle of an opaque fill. Empty when there are none.
  static PixelRect opaquePixels(UiRect box, Color color, float radius, float outline);
  /// The same for a draw item: only images cover anything.
  static PixelRect opaquePixels(const UiDrawItem& item);

  /// Labels kept in the coverage texture.
  size_t keptLabels() const { return cache_.kept(); }
  /// Draw calls of the last frame on the screen (a program change each).
  size_t screenRuns() const { return screen_.runs.size(); }

 private:
  /// Opaque: plain fill of full alpha, drawn with the plain-fill program and no blending.
  enum class Kind { Solid, Shape, Glyph, Kept, Opaque };
  struct Run {
    Kind kind;
    size_t first, count;
  };
  struct Vertex {
    float x, y;
    float u, v;
    float localX, localY;
    float halfW, halfH;
    float radius, outline;
    uint8_t rgba[4];
  };

  /// Quads one program draws, and the boxes they fill.
  struct Layer {
    Kind kind = Kind::Solid;
    std::vector<Vertex> vertices;
    std::vector<UiRect> boxes;
  };
  /// Quads in layers while a frame is listed; then in drawing order, with the runs of them one
  /// program draws.
  struct Batch {
    std::vector<Layer> layers;
    size_t used = 0;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    void clear();
    /// The layer a quad filling `box` joins.
    Layer& layerFor(Kind kind, UiRect box);
    /// Puts the layers' quads in drawing order.
    void finish();
  };

  void rect(UiRect box, Color color, float radius, float outline);
  void label(const TextLayout& layout, Color color);
  /// One quad `box` of the shape `shape` (whose centre and size the distance test uses).
  static void push(Batch& batch, Kind kind, UiRect box, UiRect shape, UiRect uv, Color color, float radius,
                   float outline);
  void uploadAtlas(const Font& font);
  /// Makes the coverage texture on first use; false when this context cannot draw into it.
  bool cacheReady();
  /// Draws the labels new to the coverage texture into their slots.
  void fillCache(size_t firstVertex);
  void drawRuns(const Batch& batch, size_t firstVertex);

  unsigned programs_[4] = {};
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned atlas_ = 0;
  const Font* atlasFont_ = nullptr;
  int screenUniforms_[4] = {-1, -1, -1, -1};
  int atlasUniform_ = -1;
  int keptUniform_ = -1;
  Batch screen_;
  /// Glyphs drawn into the coverage texture this frame, white, at their slots.
  Batch fresh_;
  /// Where those glyphs go: lower-left pixel and size.
  std::vector<std::pair<glm::ivec2, glm::ivec2>> freshSlots_;
  size_t capacity_ = 0;

  LabelCache cache_;
  unsigned cacheTexture_ = 0;
  unsigned cacheFramebuffer_ = 0;
  bool cacheFailed_ = false;
  std::string key_;
};

}  // namespace platform
