#pragma once

#include "platform/physics/Collider.h"

#include <string>

namespace platform {

/// A collider shaped like one of the primitive meshes, for room walls and floors: "Cube"
/// (1 × 1 × 1), "Plane" (10 × 10 in x and z, no thickness) or "Quad" (1 × 1 in x and y).
/// Flat ones are kept a millimetre thick. An unknown name logs one line and acts as a cube.
class MeshCollider : public Collider {
 public:
  const std::string& mesh() const { return mesh_; }
  void setMesh(const std::string& mesh);
  ShapeDesc shapeDesc() const override;

 private:
  std::string mesh_ = "Cube";
};

}  // namespace platform
