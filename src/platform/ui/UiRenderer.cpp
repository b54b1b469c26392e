#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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

// Four programs, each with only the inputs and work its pixels need: a software rasteriser
// pays for every varying and every branch side on every pixel. Plain fill: the colour. Shape
// edges: the distance test for rounded corners and outlines. Glyphs: the atlas. Kept labels: one
// unfiltered read of the coverage texture, at the slot the label's pixel maps to.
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
#elif defined(KEPT)
flat out vec2 vShift;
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
#elif defined(KEPT)
  vShift = aUv;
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
#elif defined(KEPT)
flat in vec2 vShift;
uniform sampler2D uKept;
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
#elif defined(KEPT)
  fragColor = vec4(vColor.rgb, vColor.a * texelFetch(uKept, ivec2(gl_FragCoord.xy + vShift), 0).r);
#else
  fragColor = vColor;
#endif
}
)";

const char* const kKindDefine[] = {"", "#define SHAPE 1\n", "#define GLYPH 1\n", "#define KEPT 1\n"};

// Glyphs of a line closer than this share a quad: a quad's own setup costs about as much as
// shading a strip of empty pixels this wide.
constexpr int kSpanGap = 24;
constexpr GLenum kAtlasUnit = GL_TEXTURE0, kCacheUnit = GL_TEXTURE1;

/// Whole pixels, min inclusive, max exclusive.
struct PixelBox {
  glm::ivec2 min, max;
  UiRect rect() const { return UiRect{Vec2(min), Vec2(max)}; }
};

/// Every pixel whose centre lies in `box`.
PixelBox pixelsOf(UiRect box) {
  return {glm::ivec2(glm::floor(box.min)), glm::ivec2(glm::ceil(box.max))};
}

/// Adds `box` less what `boxes` already cover, so no pixel is in two of them.
void addDisjoint(std::vector<PixelBox>& boxes, PixelBox box) {
  std::vector<PixelBox> pieces{box}, cut;
  for (const PixelBox& a : boxes) {
    cut.clear();
    for (const PixelBox& r : pieces) {
      if (!r.rect().overlaps(a.rect())) {
        cut.push_back(r);
        continue;
      }
      const int y0 = std::max(r.min.y, a.min.y), y1 = std::min(r.max.y, a.max.y);
      if (r.min.y < a.min.y) cut.push_back({r.min, {r.max.x, a.min.y}});
      if (r.max.y > a.max.y) cut.push_back({{r.min.x, a.max.y}, r.max});
      if (r.min.x < a.min.x) cut.push_back({{r.min.x, y0}, {a.min.x, y1}});
      if (r.max.x > a.max.x) cut.push_back({{a.max.x, y0}, {r.max.x, y1}});
    }
    pieces.swap(cut);
  }
  boxes.insert(boxes.end(), pieces.begin(), pieces.end());
}

// How many boxes a quad is checked against on its way back to a layer of its kind.
constexpr size_t kLookBack = 256;

template <class T>
void appendBytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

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

// Clamps first because converting an out-of-range float to uint8_t is undefined; adding 0.5 rounds
// to nearest, so 0.5 becomes 128.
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

PixelRect UiRenderer::opaquePixels(UiRect box, Color color, float radius, float outline) {
  // Blending leaves the colour exactly only at an alpha of 255 once quantised.
  if (channel(color.w) != 255 || outline > 0 || radius < 0) return {};
  const Vec2 half = box.size() * 0.5f;
  const float inset = solidInset(half, radius, 0);
  if (!(inset < half.x && inset < half.y)) return {};
  const Vec2 lo = glm::ceil(box.min + Vec2(inset)), hi = glm::floor(box.max - Vec2(inset));
  // Whole pixels that fit an int; a box out of all measure (or not a number) covers nothing.
  auto fits = [](float v) { return std::abs(v) <= float(1 << 24); };
  if (!(fits(lo.x) && fits(lo.y) && fits(hi.x) && fits(hi.y))) return {};
  return {glm::ivec2(lo), glm::ivec2(hi)};
}

PixelRect UiRenderer::opaquePixels(const UiDrawItem& item) {
  auto* image = dynamic_cast<const UiImage*>(item.graphic);
  if (!image) return {};
  return opaquePixels(item.screenRect, item.color, image->cornerRadius * item.scale, image->outlineWidth * item.scale);
}

UiRenderer::UiRenderer(glm::ivec2 keptLabels) : cache_(keptLabels) {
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
  keptUniform_ = glGetUniformLocation(programs_[size_t(Kind::Kept)], "uKept");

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
  glDeleteFramebuffers(1, &cacheFramebuffer_);
  glDeleteTextures(1, &cacheTexture_);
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
  // Kept labels are coverage of the old atlas.
  cache_.clear();
}

bool UiRenderer::cacheReady() {
  if (cacheFailed_) return false;
  if (cacheFramebuffer_) return true;
  const glm::ivec2 size = cache_.size();
  if (size.x <= 0 || size.y <= 0) {
    cacheFailed_ = true;
    return false;
  }
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGenTextures(1, &cacheTexture_);
  glActiveTexture(kCacheUnit);
  glBindTexture(GL_TEXTURE_2D, cacheTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(kAtlasUnit);
  glGenFramebuffers(1, &cacheFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cacheFramebuffer_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheTexture_, 0);
  cacheFailed_ = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
  // Without it every label is drawn glyph by glyph, as it would be anyway on its first frame.
  if (cacheFailed_) cache_.clear();
  return !cacheFailed_;
}

void UiRenderer::Batch::clear() {
  for (size_t i = 0; i < used; ++i) {
    layers[i].vertices.clear();
    layers[i].boxes.clear();
  }
  used = 0;
  vertices.clear();
  runs.clear();
}

UiRenderer::Layer& UiRenderer::Batch::layerFor(Kind kind, UiRect box) {
  // A quad joins the latest layer of its kind when nothing listed after that layer overlaps it:
  // quads apart from each other look the same in any order, and each layer is one program change.
  size_t looked = 0;
  for (size_t i = used; i-- > 0 && looked <= kLookBack;) {
    Layer& layer = layers[i];
    if (layer.kind == kind) return layer;
    if (std::any_of(layer.boxes.begin(), layer.boxes.end(), [&](const UiRect& b) { return b.overlaps(box); }))
      break;
    looked += layer.boxes.size();
  }
  if (used == layers.size()) layers.emplace_back();
  Layer& layer = layers[used++];
  layer.kind = kind;
  return layer;
}

void UiRenderer::Batch::finish() {
  for (size_t i = 0; i < used; ++i) {
    const Layer& layer = layers[i];
    runs.push_back({layer.kind, vertices.size(), layer.vertices.size()});
    vertices.insert(vertices.end(), layer.vertices.begin(), layer.vertices.end());
  }
}

void UiRenderer::push(Batch& batch, Kind kind, UiRect box, UiRect shape, UiRect uv, Color color, float radius,
                      float outline) {
  if (!(box.min.x < box.max.x && box.min.y < box.max.y)) return;
  Layer& layer = batch.layerFor(kind, box);
  layer.boxes.push_back(box);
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
    layer.vertices.push_back(v);
  }
}

void UiRenderer::rect(UiRect box, Color color, float radius, float outline) {
  const Vec2 half = box.size() * 0.5f;
  const float inset = radius >= 0 && outline >= 0 ? solidInset(half, radius, outline) : half.x + half.y;
  auto piece = [&](Kind kind, UiRect part) { push(screen_, kind, part, box, UiRect{}, color, radius, outline); };
  if (!(inset < half.x && inset < half.y)) {
    piece(Kind::Shape, box);
    return;
  }
  // Only a band along the edge needs the distance test; the middle is plain fill, or nothing
  // inside an outline. The pieces share their edges, so every pixel is drawn once.
  const UiRect inner{box.min + Vec2(inset), box.max - Vec2(inset)};
  piece(Kind::Shape, {box.min, {box.max.x, inner.min.y}});
  piece(Kind::Shape, {{box.min.x, inner.max.y}, box.max});
  piece(Kind::Shape, {{box.min.x, inner.min.y}, {inner.min.x, inner.max.y}});
  piece(Kind::Shape, {{inner.max.x, inner.min.y}, {box.max.x, inner.max.y}});
  if (outline <= 0) piece(channel(color.w) == 255 ? Kind::Opaque : Kind::Solid, inner);
}

void UiRenderer::label(const TextLayout& layout, Color color) {
  auto inked = [](const TextLayout::PlacedGlyph& g) { return g.box.min.x < g.box.max.x && g.box.min.y < g.box.max.y; };
  PixelBox hull{glm::ivec2(std::numeric_limits<int>::max()), glm::ivec2(std::numeric_limits<int>::min())};
  for (const auto& g : layout.glyphs)
    if (inked(g)) {
      const PixelBox p = pixelsOf(g.box);
      hull = {glm::min(hull.min, p.min), glm::max(hull.max, p.max)};
    }
  if (hull.min.x >= hull.max.x) return;

  // The look of a label is where its glyphs fall relative to its whole pixels; its colour is
  // applied when the kept coverage is drawn.
  std::optional<LabelCache::Slot> slot;
  if (atlasFont_ && cacheReady()) {
    key_.clear();
    for (const auto& g : layout.glyphs)
      if (inked(g)) {
        appendBytes(key_, g.box.min - Vec2(hull.min));
        appendBytes(key_, g.box.max - Vec2(hull.min));
        appendBytes(key_, g.uv);
      }
    slot = cache_.find(key_, hull.max - hull.min);
  }
  if (!slot) {
    for (const auto& g : layout.glyphs) push(screen_, Kind::Glyph, g.box, g.box, g.uv, color, 0, 0);
    return;
  }
  // Whole pixels apart, so every glyph covers the same pixel fractions in its slot as on screen.
  const Vec2 shift(slot->origin - hull.min);
  if (slot->fresh) {
    freshSlots_.push_back({slot->origin, hull.max - hull.min});
    for (const auto& g : layout.glyphs) {
      const UiRect box{g.box.min + shift, g.box.max + shift};
      push(fresh_, Kind::Glyph, box, box, g.uv, Color(1), 0, 0);
    }
  }

  // Quads along the lines, over every glyph's pixels, none overlapping: a pixel drawn twice
  // would blend its coverage twice.
  std::vector<PixelBox> spans, disjoint;
  float lineX = -std::numeric_limits<float>::infinity();
  for (const auto& g : layout.glyphs) {
    if (!inked(g)) continue;
    const PixelBox p = pixelsOf(g.box);
    // A glyph left of the one before starts a new line.
    const bool sameLine = g.box.min.x >= lineX;
    lineX = g.box.min.x;
    if (!spans.empty() && sameLine && p.min.x - spans.back().max.x <= kSpanGap) {
      PixelBox& s = spans.back();
      s = {glm::min(s.min, p.min), glm::max(s.max, p.max)};
    } else {
      spans.push_back(p);
    }
  }
  for (const PixelBox& s : spans) addDisjoint(disjoint, s);
  for (const PixelBox& s : disjoint) push(screen_, Kind::Kept, s.rect(), s.rect(), UiRect{shift, shift}, color, 0, 0);
}

void UiRenderer::draw(const std::vector<UiDrawItem>& items, Vec2 screen, const Font* font) {
  screen_.clear();
  fresh_.clear();
  freshSlots_.clear();
  if (font && atlasFont_ != font) uploadAtlas(*font);
  for (const UiDrawItem& item : items) {
    if (item.color.w <= 0) continue;
    if (auto* image = dynamic_cast<const UiImage*>(item.graphic)) {
      rect(item.screenRect, item.color, image->cornerRadius * item.scale, image->outlineWidth * item.scale);
    } else if (auto* text = dynamic_cast<const Text*>(item.graphic); text && font && !text->text.empty()) {
      label(TextLayout::make(*font, text->text, text->fontSize * item.scale, item.screenRect, text->alignment,
                             text->wrap),
            item.color);
    }
  }
  cache_.endFrame();
  screen_.finish();
  fresh_.finish();
  if (screen_.vertices.empty()) return;

  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glUseProgram(programs_[size_t(Kind::Glyph)]);
  glUniform1i(atlasUniform_, 0);
  glUseProgram(programs_[size_t(Kind::Kept)]);
  glUniform1i(keptUniform_, 1);
  glActiveTexture(kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // One upload a frame: the screen's quads, then the glyphs new to the coverage texture.
  const size_t bytes = screen_.vertices.size() * sizeof(Vertex), freshBytes = fresh_.vertices.size() * sizeof(Vertex);
  if (bytes + freshBytes > capacity_) {
    capacity_ = std::max(bytes + freshBytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), screen_.vertices.data());
  if (freshBytes) {
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(bytes), GLsizeiptr(freshBytes), fresh_.vertices.data());
    fillCache(screen_.vertices.size());
  }

  glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
  for (size_t k = 0; k < std::size(programs_); ++k) {
    glUseProgram(programs_[k]);
    glUniform2f(screenUniforms_[k], screen.x, screen.y);
  }
  if (cacheTexture_) {
    glActiveTexture(kCacheUnit);
    glBindTexture(GL_TEXTURE_2D, cacheTexture_);
    glActiveTexture(kAtlasUnit);
  }
  // Later items blend over the earlier ones they overlap.
  drawRuns(screen_, 0);
  glBindVertexArray(0);
  glUseProgram(0);

  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!blend) glDisable(GL_BLEND);
}

void UiRenderer::drawRuns(const Batch& batch, size_t firstVertex) {
  for (const Run& run : batch.runs) {
    const bool opaque = run.kind == Kind::Opaque;
    glUseProgram(programs_[size_t(run.kind == Kind::Opaque ? Kind::Solid : run.kind)]);
    // Full alpha over anything is the colour itself: no need to read what lies under it.
    if (opaque) glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, GLint(firstVertex + run.first), GLsizei(run.count));
    if (opaque) glEnable(GL_BLEND);
  }
}

void UiRenderer::fillCache(size_t firstVertex) {
  GLint framebuffer = 0, scissorBox[4] = {};
  GLfloat clearColor[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cacheFramebuffer_);
  const glm::ivec2 size = cache_.size();
  glViewport(0, 0, size.x, size.y);
  // A slot may hold an older label's pixels.
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  for (const auto& [origin, extent] : freshSlots_) {
    glScissor(origin.x, origin.y, extent.x, extent.y);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(programs_[size_t(Kind::Glyph)]);
  glUniform2f(screenUniforms_[size_t(Kind::Glyph)], float(size.x), float(size.y));
  // White glyphs blended over each other: the red channel becomes their joint coverage.
  drawRuns(fresh_, firstVertex);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
  glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

}  // namespace platform
