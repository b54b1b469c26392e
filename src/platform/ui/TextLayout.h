#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Font;

/// A label broken into lines and placed in its box: what the renderer draws.
struct TextLayout {
  struct PlacedGlyph {
    /// Screen pixels, origin bottom-left.
    UiRect box;
    /// Atlas coordinates; uv.min is the glyph's top-left corner in the atlas.
    UiRect uv;
  };
  std::vector<PlacedGlyph> glyphs;
  /// Each line's text (UTF-32) and width in pixels, top line first.
  std::vector<std::u32string> lines;
  std::vector<float> lineWidths;
  /// Left end of each line's baseline, in screen pixels.
  std::vector<Vec2> lineOrigins;

  /// Lays out UTF-8 text at `pixelHeight` in `box` (screen pixels). Bytes that are not UTF-8 show
  /// as '?'. Lines that do not fit the height still draw, past the box.
  static TextLayout make(const Font& font, std::string_view utf8, float pixelHeight, UiRect box,
                         TextAlignment alignment, bool wrap);
};

/// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform
