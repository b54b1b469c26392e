#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/UiRect.h"

namespace platform {

/// A TrueType font with its glyphs packed into a one-channel atlas at one pixel height. Labels of
/// other sizes scale the packed glyphs. CPU only: the renderer uploads the atlas.
class Font {
 public:
  /// A packed glyph; offsets from the pen on the baseline, in atlas pixels, y up.
  struct Glyph {
    UiRect box;
    /// Texture coordinates, 0..1; v grows downward through the atlas rows.
    UiRect uv;
    float advance = 0;
  };

  /// Reads and packs a font file; throws std::runtime_error naming the file when it cannot.
  static std::unique_ptr<Font> load(const std::filesystem::path& file);
  ~Font();

  /// The pixel height the glyphs were packed at.
  float packedHeight() const { return packedHeight_; }
  /// Above and below the baseline, and the extra gap between lines, in packed pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  /// The glyph of a code point; '?' for one the atlas lacks.
  const Glyph& glyph(char32_t codePoint) const;
  /// Kerning between two code points, in packed pixels.
  float kerning(char32_t left, char32_t right) const;

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  /// Row 0 first; one byte of coverage per pixel.
  const std::vector<uint8_t>& atlas() const { return atlas_; }

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float packedHeight_ = 48;
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
  int atlasWidth_ = 1024;
  int atlasHeight_ = 1024;
  std::vector<uint8_t> atlas_;
};

}  // namespace platform
