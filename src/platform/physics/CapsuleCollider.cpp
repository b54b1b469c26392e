/*
 * Describes a capsule to the collider base; each setter stores its value and reports it through
 * shapeChanged().
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace platform {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // An axis out of range is clamped, not refused: 5 becomes 2 (z), -1 becomes 0 (x).
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

ShapeDesc CapsuleCollider::shapeDesc() const {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.center = center();
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_;
  return s;
}

}  // namespace platform
