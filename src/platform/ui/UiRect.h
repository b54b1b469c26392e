#pragma once

#include "platform/object/Math.h"

namespace platform {

/// An axis-aligned rectangle: canvas units or screen pixels, as the function returning it says.
struct UiRect {
  Vec2 min{0};
  Vec2 max{0};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  /// Lower and left edges inside, upper and right edges outside, so neighbours never share a point.
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  /// Whether the two share any area; rectangles that only touch do not.
  bool overlaps(const UiRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

/// Where an element sits on its canvas: its rectangle and its pivot point, in canvas units
/// relative to the canvas centre.
struct UiFrame {
  UiRect rect;
  Vec2 pivot{0};
};

}  // namespace platform
