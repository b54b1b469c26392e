/*
 * Turns shape descriptions and object scales into Bullet primitives, with the scale worked into
 * the sizes themselves. The sizes use the scale's absolute value, so a mirrored object gets the
 * same solid, while shapeOffset keeps the sign and moves the centre to the mirrored side.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Applies to radii and half extents, so the thinnest box is 0.002 across.
constexpr float kMinSize = 0.001f;

float atLeast(float v) { return std::max(std::abs(v), kMinSize); }

}  // namespace

std::unique_ptr<btConvexShape> buildConvexShape(const ShapeDesc& shape, glm::vec3 scale) {
  glm::vec3 s = glm::abs(scale);
  switch (shape.type) {
    case ShapeType::Sphere: {
      float r = atLeast(shape.radius * std::max({s.x, s.y, s.z}));
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeType::Capsule: {
      int axis = std::clamp(shape.axis, 0, 2);
      float along = s[axis];
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = atLeast(shape.radius * across);
      // Bullet's capsule height leaves out the two round caps: height 2 and radius 0.5 at scale 1
      // give a cylinder of 1. When the caps alone exceed the height, the cylinder is 0 and the
      // shape is a sphere of radius r.
      float cylinder = std::max(shape.height * along - 2.0f * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeType::Box:
    default: {
      glm::vec3 half = 0.5f * shape.size * s;
      btVector3 extents(atLeast(half.x), atLeast(half.y), atLeast(half.z));
      auto box = std::make_unique<btBoxShape>(extents);
      // Bullet keeps the margin inside a box's extents; a default margin thicker than half a thin
      // side would round the box off, so shrink it (setMargin keeps the outer extents).
      float thinnest = std::min({extents.x(), extents.y(), extents.z()});
      if (thinnest < 2.0f * box->getMargin()) box->setMargin(thinnest * 0.5f);
      return box;
    }
  }
}

btTransform shapeOffset(const ShapeDesc& shape, glm::vec3 scale) {
  return btTransform(btQuaternion::getIdentity(), toBt(shape.center * scale));
}

std::unique_ptr<btCapsuleShape> buildControllerCapsule(float radius, float height) {
  float r = atLeast(radius);
  return std::make_unique<btCapsuleShape>(r, std::max(height - 2.0f * r, 0.0f));
}

}  // namespace platform
