#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Font;
struct UiDrawItem;

/// Draws a frame's UI with OpenGL 3.3 core: every rectangle and glyph in one vertex buffer and
/// one draw call, in list order. Rounded corners and outlines come from a distance test in the
/// fragment shader. Needs a current context from construction to destruction.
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

 private:
  struct Vertex {
    float x, y;
    float u, v;
    float localX, localY;
    float halfW, halfH;
    float radius, outline;
    float glyph;
    uint8_t rgba[4];
  };

  void rect(UiRect box, Color color, float radius, float outline);
  void glyph(UiRect box, UiRect uv, Color color);
  void push(UiRect box, UiRect uv, Color color, float radius, float outline, float glyph);
  void uploadAtlas(const Font& font);

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned atlas_ = 0;
  const Font* atlasFont_ = nullptr;
  int screenUniform_ = -1;
  int atlasUniform_ = -1;
  std::vector<Vertex> vertices_;
  size_t capacity_ = 0;
};

}  // namespace platform
