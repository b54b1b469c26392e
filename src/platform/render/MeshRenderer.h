#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

/// Draws a built-in mesh at its object's transform (scale included) with one material. Drawn
/// while the component is enabled and its object active; the material may be swapped any time.
class MeshRenderer : public Component {
 public:
  PrimitiveShape mesh = PrimitiveShape::Cube;
  std::shared_ptr<Material> material;  ///< null draws nothing
  bool castShadows = true;
};

}  // namespace platform
