/*
 * Loads a TrueType file, packs a fixed set of characters into a one-channel atlas, and then
 * answers glyph and kerning lookups from memory. Loading does all the rasterising and fails by
 * exception, so a returned font has its metrics, atlas and fallback glyph ready. Kerning pairs are
 * the exception: they are read from the font on first use and then cached.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

/// What the game's labels need: Latin-1, plus the dash, quotes, ellipsis and the bullet.
struct Range {
  char32_t first;
  int count;
};
// Each entry is a first code point and a count: {32, 95} covers 32 to 126, and {160, 96} covers
// 160 to 255.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1}, {0x2026, 1}};

}  // namespace

struct Font::Impl {
  // stb_truetype keeps a pointer to these bytes in info, so they must stay unchanged for as long
  // as the font is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 1;
  std::unordered_map<char32_t, Glyph> glyphs;
  /// Kerning looked up so far; the font's tables are slow to search for every pair of every frame.
  mutable std::unordered_map<uint64_t, float> kerning;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
  std::unique_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  impl.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file takes the -1 path, so stb never reads from an empty buffer.
  int offset = impl.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset))
    throw std::runtime_error(file.string() + ": not a TrueType font");

  impl.scale = stbtt_ScaleForPixelHeight(&impl.info, font->packedHeight_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
  font->ascent_ = float(ascent) * impl.scale;
  // stb gives the descent as a negative number below the baseline; it is stored as a positive
  // distance.
  font->descent_ = float(-descent) * impl.scale;
  font->lineGap_ = float(gap) * impl.scale;

  font->atlas_.assign(size_t(font->atlasWidth_) * size_t(font->atlasHeight_), 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, font->atlas_.data(), font->atlasWidth_, font->atlasHeight_, 0, 2, nullptr))
    throw std::runtime_error(file.string() + ": cannot pack the glyphs");
  // Two-by-two oversampling keeps scaled-down labels smooth with plain bilinear filtering.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const float w = float(font->atlasWidth_), h = float(font->atlasHeight_);
  for (const Range& r : kRanges) {
    std::vector<stbtt_packedchar> packed(size_t(r.count));
    if (!stbtt_PackFontRange(&pack, impl.bytes.data(), offset, font->packedHeight_, int(r.first), r.count,
                             packed.data()))
      continue;  // glyphs the font lacks fall back to '?'
    for (int i = 0; i < r.count; ++i) {
      const stbtt_packedchar& p = packed[size_t(i)];
      // With yoff -30 and yoff2 2, for example, the box runs from y -2 to 30.
      Glyph g;
      // stb measures y downward from the baseline; the UI measures it upward.
      g.box = UiRect{Vec2(p.xoff, -p.yoff2), Vec2(p.xoff2, -p.yoff)};
      // Oversampling makes the atlas rectangle about twice the box's size each way, so the texture
      // coordinates come from the packed pixels and not from the box.
      g.uv = UiRect{Vec2(float(p.x0) / w, float(p.y0) / h), Vec2(float(p.x1) / w, float(p.y1) / h)};
      g.advance = p.xadvance;
      impl.glyphs[r.first + char32_t(i)] = g;
    }
  }
  stbtt_PackEnd(&pack);
  // glyph() falls back to '?' with at(), which would throw on a font without it.
  if (!impl.glyphs.count(U'?')) throw std::runtime_error(file.string() + ": has no basic Latin glyphs");
  return font;
}

const Font::Glyph& Font::glyph(char32_t codePoint) const {
  auto it = impl_->glyphs.find(codePoint);
  return it != impl_->glyphs.end() ? it->second : impl_->glyphs.at(U'?');
}

float Font::kerning(char32_t left, char32_t right) const {
  // The left code point fills the upper 32 bits, so "AV" and "VA" get different keys.
  uint64_t key = (uint64_t(left) << 32) | uint64_t(right);
  auto it = impl_->kerning.find(key);
  if (it != impl_->kerning.end()) return it->second;
  float k = float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->scale;
  impl_->kerning.emplace(key, k);
  return k;
}

}  // namespace platform
