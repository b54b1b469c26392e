/*
 * Turns UTF-8 text into glyph boxes ready to draw. make decodes the bytes, splits them at
 * newlines, breaks each paragraph to the box width and then places the lines from the top down,
 * with y growing upwards. Font measures are scaled by one factor k throughout, and measure adds up
 * advances and kerning just as the placing loop does, so aligned lines end where their width says.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

#include "platform/ui/Font.h"

namespace platform {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // Covers a byte that cannot start a sequence and a sequence cut off by the end of the text, so
    // the loop below never reads past it.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3
    // << 6) | 29 gives E9.
    char32_t cp = extra == 0 ? b : char32_t(b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char c = byte(i + size_t(k));
      if ((c >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so a good character after a broken sequence survives: C3 41
      // gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

namespace {

float measure(const Font& font, const std::u32string& line, float k) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += font.glyph(line[i]).advance * k;
    if (i + 1 < line.size()) w += font.kerning(line[i], line[i + 1]) * k;
  }
  return w;
}

void trimRight(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

/// Width of `right` appended to a line ending in `last` (0 for an empty line), kerning included.
float joinWidth(const Font& font, char32_t last, const std::u32string& right, float k) {
  if (right.empty()) return 0;
  return (last ? font.kerning(last, right.front()) * k : 0) + measure(font, right, k);
}

/// Greedy breaking at spaces; a word wider than the line is cut between characters. Widths grow
/// as words are added, so a paragraph is measured once, not once per word.
void breakParagraph(const Font& font, const std::u32string& para, float k, float width, bool wrap,
                    std::vector<std::u32string>& out) {
  if (!wrap) {
    out.push_back(para);
    return;
  }
  std::u32string line;
  float lineWidth = 0;
  auto endLine = [&] {
    out.push_back(line);
    line.clear();
    lineWidth = 0;
  };
  size_t i = 0;
  while (i < para.size()) {
    size_t end = para.find(U' ', i);
    if (end == std::u32string::npos) end = para.size();
    std::u32string word = para.substr(i, end - i);
    // The space travels with the word after it, so its width and kerning count in the fit, and it
    // is dropped when the word moves to a new line.
    std::u32string piece = line.empty() ? word : U" " + word;
    float added = joinWidth(font, line.empty() ? 0 : line.back(), piece, k);
    // An empty word comes from a leading or repeated space. On an empty line it adds nothing, so
    // wrapped text loses leading spaces, while "a  b" within a line keeps both.
    if (lineWidth + added <= width || (line.empty() && word.empty())) {
      line += piece;
      lineWidth += added;
    } else if (!line.empty()) {
      endLine();
      // i has not moved, so the same word is tried again on the now empty line, where it either
      // fits or is cut.
      continue;  // the word starts the next line
    } else {
      for (char32_t c : word) {
        std::u32string one(1, c);
        float more = joinWidth(font, line.empty() ? 0 : line.back(), one, k);
        // An empty line takes its first character whatever the width, so a box narrower than one
        // glyph still makes progress.
        if (!line.empty() && lineWidth + more > width) {
          endLine();
          more = joinWidth(font, 0, one, k);
        }
        line += c;
        lineWidth += more;
      }
    }
    i = end + 1;
  }
  // Pushed even when empty, so a blank paragraph keeps its line.
  out.push_back(line);
}

}  // namespace

TextLayout TextLayout::make(const Font& font, std::string_view utf8, float pixelHeight, UiRect box,
                            TextAlignment alignment, bool wrap) {
  TextLayout layout;
  // Written as a negation so that NaN is refused along with zero and negative heights; the layout
  // then has no lines.
  if (!(pixelHeight > 0)) return layout;
  const float k = pixelHeight / font.packedHeight();
  std::u32string all = decodeUtf8(utf8);
  size_t start = 0;
  while (true) {
    size_t nl = all.find(U'\n', start);
    std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    breakParagraph(font, para, k, box.size().x, wrap, layout.lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  // Trimmed before measuring, or trailing spaces would shift centred and right-aligned lines.
  for (auto& line : layout.lines) trimRight(line);

  const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * k;
  // The last line has no gap below it: with ascent 20, descent 5 and gap 3 in pixels, two lines
  // take 2 * 28 - 3 = 53.
  const float blockHeight = float(layout.lines.size()) * lineHeight - font.lineGap() * k;
  // The enum runs row by row, three to a row: Right is 5, so column 2 and row 1.
  int column = int(alignment) % 3;
  int row = int(alignment) / 3;
  float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;

  for (size_t n = 0; n < layout.lines.size(); ++n) {
    const std::u32string& line = layout.lines[n];
    float width = measure(font, line, k);
    float x = column == 0 ? box.min.x : column == 1 ? box.center().x - width * 0.5f : box.max.x - width;
    // Whole-pixel baselines keep the glyphs' rows crisp.
    float baseline = std::floor(top - font.ascent() * k - float(n) * lineHeight);
    x = std::floor(x + 0.5f);
    layout.lineWidths.push_back(width);
    layout.lineOrigins.push_back(Vec2(x, baseline));
    float pen = x;
    for (size_t i = 0; i < line.size(); ++i) {
      const Font::Glyph& g = font.glyph(line[i]);
      // A space moves the pen but needs no quad.
      if (line[i] != U' ')
        layout.glyphs.push_back({UiRect{Vec2(pen, baseline) + g.box.min * k, Vec2(pen, baseline) + g.box.max * k}, g.uv});
      pen += g.advance * k;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1]) * k;
    }
  }
  return layout;
}

}  // namespace platform
