#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider along one local axis.
class CapsuleCollider : public Collider {
 public:
  /// Local units.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Full length including both caps, local units.
  float height() const { return height_; }
  void setHeight(float height);
  /// 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void setDirection(int axis);
  ShapeDesc shapeDesc() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
