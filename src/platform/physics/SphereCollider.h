#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  /// Local units.
  float radius() const { return radius_; }
  void setRadius(float radius);
  ShapeDesc shapeDesc() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
