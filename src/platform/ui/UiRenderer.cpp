/*
 * Draws a list of UI items with one shader and one draw call. draw turns visible items into quads
 * in list order, so later items blend over earlier ones: an image gives one quad, a text one for
 * each placed glyph. A flag in the vertices tells the fragment shader whether to sample the font
 * atlas or compute a rounded shape, so no state changes between items. Construction and drawing
 * need a current GL context. Afterwards the enable flags are put back, but the blend function,
 * viewport and texture binding stay as draw set them.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include "platform/render/Gl.h"
#include "platform/render/ShaderPreamble.h"

#include "platform/ui/Font.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Positions arrive in screen pixels with y up and are mapped to -1..1: x = 480 on a 1920-pixel
// screen gives 0.25 * 2 - 1 = -0.5. The flat outputs are equal at all corners of a quad and need
// no interpolation. The locations must match the attribute setup in the constructor.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aShape;
layout(location = 5) in float aGlyph;
layout(location = 6) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
flat out float vGlyph;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
  vGlyph = aGlyph;
  vColor = aColor;
}
)";

// For shapes, d is the signed distance to the edge in pixels, negative inside, and coverage fades
// over one pixel around it. With half size (50,20) and radius 10, the point (50,0) gives q =
// (10,-10), d = 0 and coverage 0.5. The radius is capped at half the shorter side. An outline lies
// inside the edge: at width 2, coverage is full at d = -1, half at -2 and zero at -3.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
flat in float vGlyph;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  if (vGlyph > 0.5) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    return;
  }
  float r = min(vShape.x, min(vHalf.x, vHalf.y));
  vec2 q = abs(vLocal) - vHalf + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (vShape.y > 0.0) coverage *= clamp(0.5 + d + vShape.y, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The caller owns the returned shader. On failure the shader is deleted here, after its log has
// been read, and the log is thrown.
unsigned compile(GLenum kind, const char* body) {
  GLuint shader = glCreateShader(kind);
  const std::string source = currentShaderPreamble() + body;
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("UI shader: ") + log);
  }
  return shader;
}

// Clamps first because converting an out-of-range float to uint8_t is undefined; adding 0.5 rounds
// to nearest, so 0.5 becomes 128.
uint8_t channel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

UiRenderer::UiRenderer() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = 0;
  // Nothing owns vs yet, and a constructor that throws never runs its destructor, so it has to be
  // deleted here before the error goes on.
  try {
    fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion and live on until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("UI shader link: ") + log);
  }
  screenUniform_ = glGetUniformLocation(program_, "uScreen");
  atlasUniform_ = glGetUniformLocation(program_, "uAtlas");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // With a buffer bound, the pointer argument is a byte offset into it. Each call records the
  // bound vbo_ in the vertex array, so both must be bound by now.
  auto attribute = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 2, offsetof(Vertex, localX));
  attribute(3, 2, offsetof(Vertex, halfW));
  attribute(4, 2, offsetof(Vertex, radius));
  attribute(5, 1, offsetof(Vertex, glyph));
  glEnableVertexAttribArray(6);
  // Colour bytes are normalized, so the shader reads 0..255 as 0..1.
  glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);

  // A one-texel atlas until a font arrives, so the sampler always has a complete texture.
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  const uint8_t blank = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiRenderer::~UiRenderer() {
  // The window may have dropped its context first; then the driver has freed these already.
  if (!SDL_GL_GetCurrentContext()) return;
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

// Refills the same texture, so the filter and wrap settings from the constructor still hold. The
// font is remembered by address, and draw uploads again only for a different Font object.
void UiRenderer::uploadAtlas(const Font& font) {
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are single bytes without padding; the default alignment of 4 would misread an atlas whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.atlas().data());
  atlasFont_ = &font;
}

void UiRenderer::push(UiRect box, UiRect uv, Color color, float radius, float outline, float glyph) {
  Vec2 c = box.center();
  Vec2 half = box.size() * 0.5f;
  uint8_t rgba[4] = {channel(color.x), channel(color.y), channel(color.z), channel(color.w)};
  // Corners: 0 lower left, 1 lower right, 2 upper right, 3 upper left; uv.min is the upper left.
  const Vec2 pos[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
  const Vec2 tex[4] = {{uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y}, uv.min};
  // Two triangles sharing the diagonal from 0 to 2, with those corners repeated because there is
  // no index buffer. The offsets from the centre let the shader measure distance to the edge.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    Vertex v{pos[i].x, pos[i].y, tex[i].x, tex[i].y, pos[i].x - c.x, pos[i].y - c.y, half.x, half.y,
             radius, outline, glyph, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    vertices_.push_back(v);
  }
}

void UiRenderer::rect(UiRect box, Color color, float radius, float outline) {
  // The empty uv is harmless, since the shader does not sample the atlas when the flag is 0.
  push(box, UiRect{}, color, radius, outline, 0);
}

void UiRenderer::glyph(UiRect box, UiRect uv, Color color) { push(box, uv, color, 0, 0, 1); }

void UiRenderer::draw(const std::vector<UiDrawItem>& items, Vec2 screen, const Font* font) {
  vertices_.clear();
  for (const UiDrawItem& item : items) {
    if (item.color.w <= 0) continue;
    // Graphics that are neither an image nor a text draw nothing. The scale takes radius, outline
    // and font size from canvas units to screen pixels, the unit of screenRect.
    if (auto* image = dynamic_cast<const UiImage*>(item.graphic)) {
      rect(item.screenRect, item.color, image->cornerRadius * item.scale, image->outlineWidth * item.scale);
    } else if (auto* text = dynamic_cast<const Text*>(item.graphic); text && font && !text->text.empty()) {
      TextLayout layout = TextLayout::make(*font, text->text, text->fontSize * item.scale, item.screenRect,
                                           text->alignment, text->wrap);
      for (const auto& g : layout.glyphs) glyph(g.box, g.uv, item.color);
    }
  }
  if (vertices_.empty()) return;
  if (font && atlasFont_ != font) uploadAtlas(*font);

  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Must cover the same size as uScreen, or shapes would be scaled and their edges no longer one
  // pixel soft.
  glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));

  glUseProgram(program_);
  glUniform2f(screenUniform_, screen.x, screen.y);
  glUniform1i(atlasUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) {
    // At least doubles, so slowly growing frames seldom reallocate: needing 1100 bytes with room
    // for 1000 makes 2000, while needing 3000 makes 3000.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  glBindVertexArray(0);
  glUseProgram(0);

  // The first three were switched off above and return only if they were on; blending was switched
  // on, so its test is the reverse.
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace platform
