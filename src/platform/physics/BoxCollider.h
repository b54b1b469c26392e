#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box collider.
class BoxCollider : public Collider {
 public:
  /// Full extents in local units.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);
  ShapeDesc shapeDesc() const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace platform
