#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

/// An image element (scene type "Image"): a filled rectangle in the element's colour, optionally
/// with rounded corners or as an outline. (platform::Image is the renderer's RGBA picture.)
class UiImage : public Graphic {
 public:
  /// Corner radius in canvas units; 0 for square corners. Half the shorter side makes a pill or
  /// a circle.
  float cornerRadius = 0;
  /// Width of an outline in canvas units; 0 fills the shape.
  float outlineWidth = 0;
};

}  // namespace platform
