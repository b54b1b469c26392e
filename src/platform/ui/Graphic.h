#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"

namespace platform {

/// Something drawn on a canvas in its object's rectangle (the parent's when the object has no
/// RectTransform). Drawn in hierarchy order: parents under children, earlier siblings under later.
class Graphic : public Component {
 public:
  /// RGBA, each 0..1.
  Color color{1, 1, 1, 1};
  /// Takes pointer presses; when false, presses pass through to what lies beneath. An invisible
  /// element (alpha 0) still catches taps when this is set.
  bool catchesTaps = true;
  /// Multiplied onto `color` when drawn; a button's state writes it. Not a scene field.
  Color tint{1, 1, 1, 1};

  Color drawColor() const { return color * tint; }
};

}  // namespace platform
