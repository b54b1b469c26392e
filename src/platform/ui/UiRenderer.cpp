#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// Three programs, each with only the inputs and work its pixels need: a software rasteriser
// pays for every varying and every branch side on every pixel. Plain fill: the colour. Shape
// edges: the distance test for rounded corners and outlines. Glyphs: the atlas.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aShape;
layout(location = 6) in vec4 aColor;
uniform vec2 uScreen;
#if defined(GLYPH)
out vec2 vUv;
#elif defined(SHAPE)
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
#endif
flat out vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
#if defined(GLYPH)
  vUv = aUv;
#elif defined(SHAPE)
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
#endif
  vColor = aColor;
}
)";

const char* kFragmentShader = R"(
#if defined(GLYPH)
in vec2 vUv;
uniform sampler2D uAtlas;
#elif defined(SHAPE)
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
#endif
flat in vec4 vColor;
out vec4 fragColor;
void main() {
#if defined(GLYPH)
  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#elif defined(SHAPE)
  float r = min(vShape.x, min(vHalf.x, vHalf.y));
  vec2 q = abs(vLocal) - vHalf + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (vShape.y > 0.0) coverage *= clamp(0.5 + d + vShape.y, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
#else
  fragColor = vColor;
#endif
}
)";

const char* const kKindDefine[] = {"", "#define SHAPE 1\n", "#define GLYPH 1\n"};

unsigned compile(GLenum kind, const char* defines, const char* body) {
  GLuint shader = glCreateShader(kind);
  const std::string source = currentShaderPreamble() + defines + body;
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

uint8_t channel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }


unsigned link(const char* defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, defines, kVertexShader);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("UI shader link: ") + log);
  }
  return program;
}

}  // namespace

float UiRenderer::solidInset(Vec2 half, float radius, float outline) {
  // The shader's own radius, clamped to the box.
  const float r = std::min(radius, std::min(half.x, half.y));
  // Inside the inset box the distance to the edge is at least `margin`: a whole pixel more than
  // the half pixel of antialiasing, so float noise never tips a pixel out of the plain fill.
  const float margin = outline > 0 ? outline + 1.0f : 1.0f;
  // A corner of the inset box is nearest the corner's arc: sqrt(2) * (r - t) - r <= -margin.
  return std::max(margin, r - (r - margin) / std::sqrt(2.0f));
}

UiRenderer::UiRenderer() {
  try {
    for (size_t k = 0; k < std::size(programs_); ++k) programs_[k] = link(kKindDefine[k]);
  } catch (...) {
    for (unsigned p : programs_) glDeleteProgram(p);
    throw;
  }
  for (size_t k = 0; k < std::size(programs_); ++k) {
    screenUniforms_[k] = glGetUniformLocation(programs_[k], "uScreen");
  }
  atlasUniform_ = glGetUniformLocation(programs_[size_t(Kind::Glyph)], "uAtlas");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attribute = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 2, offsetof(Vertex, localX));
  attribute(3, 2, offsetof(Vertex, halfW));
  attribute(4, 2, offsetof(Vertex, radius));
  glEnableVertexAttribArray(6);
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
  for (unsigned p : programs_) glDeleteProgram(p);
}

void UiRenderer::uploadAtlas(const Font& font) {
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.atlas().data());
  atlasFont_ = &font;
}

void UiRenderer::push(Kind kind, UiRect box, UiRect shape, UiRect uv, Color color, float radius, float outline) {
  if (!(box.min.x < box.max.x && box.min.y < box.max.y)) return;
  if (runs_.empty() || runs_.back().kind != kind) runs_.push_back({kind, vertices_.size(), 0});
  // Distances are measured from the whole shape's centre, whichever piece of it this is.
  const Vec2 c = shape.center();
  const Vec2 half = shape.size() * 0.5f;
  const uint8_t rgba[4] = {channel(color.x), channel(color.y), channel(color.z), channel(color.w)};
  // Corners: 0 lower left, 1 lower right, 2 upper right, 3 upper left; uv.min is the upper left.
  const Vec2 pos[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
  const Vec2 tex[4] = {{uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y}, uv.min};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    Vertex v{pos[i].x, pos[i].y, tex[i].x, tex[i].y, pos[i].x - c.x, pos[i].y - c.y, half.x, half.y,
             radius, outline, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    vertices_.push_back(v);
  }
  runs_.back().count += 6;
}

void UiRenderer::rect(UiRect box, Color color, float radius, float outline) {
  const Vec2 half = box.size() * 0.5f;
  const float inset = radius >= 0 && outline >= 0 ? solidInset(half, radius, outline) : half.x + half.y;
  if (!(inset < half.x && inset < half.y)) {
    push(Kind::Shape, box, box, UiRect{}, color, radius, outline);
    return;
  }
  // Only a band along the edge needs the distance test; the middle is plain fill, or nothing
  // inside an outline. The pieces share their edges, so every pixel is drawn once.
  const UiRect inner{box.min + Vec2(inset), box.max - Vec2(inset)};
  push(Kind::Shape, {box.min, {box.max.x, inner.min.y}}, box, UiRect{}, color, radius, outline);
  push(Kind::Shape, {{box.min.x, inner.max.y}, box.max}, box, UiRect{}, color, radius, outline);
  push(Kind::Shape, {{box.min.x, inner.min.y}, {inner.min.x, inner.max.y}}, box, UiRect{}, color, radius, outline);
  push(Kind::Shape, {{inner.max.x, inner.min.y}, {box.max.x, inner.max.y}}, box, UiRect{}, color, radius, outline);
  if (outline <= 0) push(Kind::Solid, inner, box, UiRect{}, color, radius, outline);
}

void UiRenderer::glyph(UiRect box, UiRect uv, Color color) { push(Kind::Glyph, box, box, uv, color, 0, 0); }

void UiRenderer::draw(const std::vector<UiDrawItem>& items, Vec2 screen, const Font* font) {
  vertices_.clear();
  runs_.clear();
  for (const UiDrawItem& item : items) {
    if (item.color.w <= 0) continue;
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
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));

  for (size_t k = 0; k < std::size(programs_); ++k) {
    glUseProgram(programs_[k]);
    glUniform2f(screenUniforms_[k], screen.x, screen.y);
  }
  glUseProgram(programs_[size_t(Kind::Glyph)]);
  glUniform1i(atlasUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  // In list order, so later items blend over earlier ones.
  for (const Run& run : runs_) {
    glUseProgram(programs_[size_t(run.kind)]);
    glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
  }
  glBindVertexArray(0);
  glUseProgram(0);

  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace platform
