#pragma once

// Private to platform/physics.
#include "platform/physics/PhysicsRecords.h"

#include <memory>

namespace platform {

/// Bullet primitive for a shape under an object scale. Sizes below a millimetre are raised to
/// one, so a zero-sized collider from content stays a valid (tiny) shape.
std::unique_ptr<btConvexShape> buildConvexShape(const ShapeDesc& shape, glm::vec3 scale);

/// Offset of the shape's centre from the object's pivot, in the object's rotated frame.
btTransform shapeOffset(const ShapeDesc& shape, glm::vec3 scale);

/// Bullet capsule (along y) for a controller: radius and full height in units.
std::unique_ptr<btCapsuleShape> buildControllerCapsule(float radius, float height);

}  // namespace platform
