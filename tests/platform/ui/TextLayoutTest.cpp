/*
 * Lays out short strings with a real font and checks line breaks, widths, alignment and glyph
 * quads, then the UTF-8 decoding and font loading. Expected positions come from the font's own
 * metrics or are tested as bounds, so the checks do not hang on the exact width of a letter.
 * Vertical coordinates grow upwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

using namespace platform;

namespace {

const Font& dejaVu() {
  // Loaded on the first call and then shared by the tests. If loading throws, the static stays
  // unset and the next call tries again.
  static std::unique_ptr<Font> font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return *font;
}

}  // namespace

TEST(TextLayout, WrappingBreaksAtSpacesToFitTheWidth) {
  const Font& font = dejaVu();
  UiRect box{{100, 100}, {260, 400}};
  TextLayout wrapped = TextLayout::make(font, "tap the door three times", 32, box, TextAlignment::TopLeft, true);
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (size_t i = 0; i < wrapped.lines.size(); ++i) {
    EXPECT_LE(wrapped.lineWidths[i], box.size().x) << "line " << i;
    EXPECT_NE(wrapped.lines[i].front(), U' ') << "a break eats its space";
  }
  std::u32string joined;
  // Putting back one space per break must restore the input, which shows that no letter was lost
  // and that a break takes exactly one space.
  for (const auto& l : wrapped.lines) joined += (joined.empty() ? U"" : U" ") + l;
  EXPECT_EQ(joined, U"tap the door three times");

  TextLayout single = TextLayout::make(font, "tap the door three times", 32, box, TextAlignment::TopLeft, false);
  ASSERT_EQ(single.lines.size(), 1u);
  EXPECT_GT(single.lineWidths[0], box.size().x) << "without wrapping the line runs past the box";

  // Line feeds break even with wrapping off, and the empty line between two of them is kept.
  TextLayout lines = TextLayout::make(font, "one\n\ntwo", 32, box, TextAlignment::TopLeft, false);
  EXPECT_EQ(lines.lines, (std::vector<std::u32string>{U"one", U"", U"two"}));
  EXPECT_GT(lines.lineOrigins[0].y, lines.lineOrigins[2].y) << "later lines sit lower";

  TextLayout cut = TextLayout::make(font, "Incomprehensibilities", 32, UiRect{{0, 0}, {60, 100}}, TextAlignment::TopLeft, true);
  ASSERT_GE(cut.lines.size(), 3u) << "a word wider than the box is cut";
  for (float w : cut.lineWidths) EXPECT_LE(w, 60.0f);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  const Font& font = dejaVu();
  const UiRect box{{100, 100}, {500, 300}};
  const float size = 40;
  // Font metrics are in the units the atlas was packed at; k scales them to the requested size,
  // for instance by 0.5 if the packed height were 80.
  const float k = size / font.packedHeight();
  struct Case {
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {{TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 1, 0},
                        {TextAlignment::Right, 2, 1},      {TextAlignment::Center, 1, 1},
                        {TextAlignment::BottomLeft, 0, 2}, {TextAlignment::BottomRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(alignmentName(c.alignment));
    TextLayout l = TextLayout::make(font, "Level 12", size, box, c.alignment, true);
    ASSERT_EQ(l.lines.size(), 1u);
    float left = l.lineOrigins[0].x, right = left + l.lineWidths[0];
    // The origin is on the baseline, so the line reaches ascent above it and descent, a positive
    // depth here, below it. Vertical alignment places this span, not the ink of the letters.
    float top = l.lineOrigins[0].y + font.ascent() * k, bottom = l.lineOrigins[0].y - font.descent() * k;
    switch (c.column) {
      case 0: EXPECT_NEAR(left, box.min.x, 1.0f); break;
      case 1: EXPECT_NEAR((left + right) / 2, box.center().x, 1.0f); break;
      case 2: EXPECT_NEAR(right, box.max.x, 1.0f); break;
    }
    switch (c.row) {
      case 0: EXPECT_NEAR(top, box.max.y, 1.0f); break;
      case 1: EXPECT_NEAR((top + bottom) / 2, box.center().y, 1.0f); break;
      case 2: EXPECT_NEAR(bottom, box.min.y, 1.0f); break;
    }
    ASSERT_EQ(l.glyphs.size(), 7u) << "one quad per visible character, none for the space";
    for (const auto& g : l.glyphs) {
      // A quad may overhang the measured line a little, hence the slack of 2.
      EXPECT_GE(g.box.min.x, left - 2);
      EXPECT_LE(g.box.max.x, right + 2);
    }
  }
}

TEST(TextLayout, Utf8IsDecodedAndBadBytesShowAsReplacements) {
  struct Case {
    const char* bytes;
    std::u32string points;
  };
  // C3 A9 gives (3 << 6) + 0x29 = 0xE9. In the last case E2 announces three bytes but 0x28 does
  // not continue it, so E2 alone becomes U+FFFD, decoding resumes at the bracket, and the stray A1
  // becomes a second U+FFFD.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x80\xA6", U"\u2026"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC3", U"\uFFFD"},          // cut short at the end
      {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},  // a bad continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(decodeUtf8(c.bytes), c.points);
  }
  const Font& font = dejaVu();
  // Equal uv.min values mean the same place in the atlas.
  EXPECT_EQ(font.glyph(U'\U0001F600').uv.min, font.glyph(U'?').uv.min) << "a glyph the atlas lacks draws as '?'";
  EXPECT_NE(font.glyph(U'\u00E9').uv.min, font.glyph(U'?').uv.min) << "Latin-1 is in the atlas";
}

TEST(TextLayout, AMissingOrBrokenFontFileIsAClearError) {
  try {
    Font::load("/nonexistent/font.ttf");
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos) << e.what();
  }
  std::string junk = testing::TempDir() + "not-a-font.ttf";
  // The temporary stream is closed at the semicolon, so the text is written out before load opens
  // the file.
  std::ofstream(junk) << "plain text, not glyphs";
  EXPECT_THROW(Font::load(junk), std::runtime_error);
  std::ofstream(junk, std::ios::trunc).flush();
  EXPECT_THROW(Font::load(junk), std::runtime_error) << "an empty file";
}
