#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"

namespace platform {

/// A directional light shining along its object's forward (+z), like the sun: position does
/// not matter. The first active, enabled one lights the scene; others are ignored.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};  ///< rgb used; alpha ignored
  float intensity = 1.0f;
  bool shadows = true;  ///< casts shadows from mesh renderers that cast them
};

}  // namespace platform
