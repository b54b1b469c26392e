/*
 * Keeps the settings of a capsule controller within range and forwards them and its moves to the
 * physics system. Setters clamp, store and call shapeChanged(), which reaches the system only
 * while the collider is registered.
 */
#include "platform/physics/CharacterController.h"

#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

namespace platform {

void CharacterController::setRadius(float radius) {
  radius_ = std::max(radius, 0.001f);
  shapeChanged();
}

void CharacterController::setHeight(float height) {
  height_ = std::max(height, 0.0f);
  shapeChanged();
}

void CharacterController::setSkinWidth(float units) {
  skinWidth_ = std::max(units, 0.0f);
  shapeChanged();
}

void CharacterController::setStepOffset(float units) {
  stepOffset_ = std::max(units, 0.0f);
  shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
  slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f);
  shapeChanged();
}

CollisionFlags CharacterController::move(Vec3 motion) {
  // Without a system, or while inactive, all three flags come back false and nothing moves.
  if (!system() || !isActiveAndEnabled()) return {};
  return system()->move(*this, motion);
}

ShapeDesc CharacterController::shapeDesc() const {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.center = center();
  s.radius = radius_;
  s.height = height_;
  return s;
}

}  // namespace platform
