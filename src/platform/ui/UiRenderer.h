#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Font;
struct UiDrawItem;

/// Draws a frame's UI with OpenGL 3.3 core: every rectangle and glyph in one vertex buffer, in
/// list order, one draw call per run of pieces drawn by the same program. Rounded corners and
/// outlines come from a distance test in the fragment shader, run only on a band along a shape's
/// edge; its middle is drawn as plain fill. Needs a current context from construction to
/// destruction.
class UiRenderer {
 public:
  /// Compiles the shader; throws std::runtime_error with the compiler's message when it fails.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws over what is in the framebuffer; `screen` is its size in pixels. Labels are skipped
  /// without a font.
  void draw(const std::vector<UiDrawItem>& items, Vec2 screen, const Font* font);

  /// How far in from every side of a shape with half size `half` the distance test is sure to
  /// give full cover (no outline) or none (inside an outline of that width), in pixels.
  static float solidInset(Vec2 half, float radius, float outline);

 private:
  enum class Kind { Solid, Shape, Glyph };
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

  void rect(UiRect box, Color color, float radius, float outline);
  void glyph(UiRect box, UiRect uv, Color color);
  /// One quad `box` of the shape `shape` (whose centre and size the distance test uses).
  void push(Kind kind, UiRect box, UiRect shape, UiRect uv, Color color, float radius, float outline);
  void uploadAtlas(const Font& font);

  unsigned programs_[3] = {};
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned atlas_ = 0;
  const Font* atlasFont_ = nullptr;
  int screenUniforms_[3] = {-1, -1, -1};
  int atlasUniform_ = -1;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  size_t capacity_ = 0;
};

}  // namespace platform
