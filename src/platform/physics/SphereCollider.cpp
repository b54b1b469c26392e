/*
 * Describes a sphere in local units; setRadius stores the new radius before it announces the
 * change.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

ShapeDesc SphereCollider::shapeDesc() const {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.center = center();
  s.radius = radius_;
  return s;
}

}  // namespace platform
