#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// Where the lines of a text sit in its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// A label: UTF-8 text in the element's colour and rectangle.
class Text : public Graphic {
 public:
  Text() { catchesTaps = false; }

  std::string text;
  /// Line height in canvas units (the font's pixel height at scale 1).
  float fontSize = 32;
  TextAlignment alignment = TextAlignment::TopLeft;
  /// Breaks lines at spaces to fit the width (a word wider than the rectangle is cut); without
  /// it only line breaks in the text start new lines.
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }
};

/// The alignment's scene-file name ("topLeft", "center", ...) and back; false for an unknown name.
const char* alignmentName(TextAlignment alignment);
bool alignmentFromName(const std::string& name, TextAlignment& out);

}  // namespace platform
