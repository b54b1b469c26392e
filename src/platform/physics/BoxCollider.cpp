/*
 * Describes a box to the collider base and reports each new size through shapeChanged().
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

ShapeDesc BoxCollider::shapeDesc() const {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.center = center();
  s.size = size_;
  return s;
}

}  // namespace platform
