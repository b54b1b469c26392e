/*
 * Ties a collider component's life cycle to the physics system. awake() looks the system up and
 * registers, onEnable() and onDisable() switch the collider on and off, and onDestroy()
 * unregisters it; without a system these calls are skipped.
 */
#include "platform/physics/Collider.h"

#include "platform/object/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace platform {

void Collider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  shapeChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return object().getComponentInParent<Rigidbody>(); }

ShapeDesc Collider::shapeDesc() const {
  ShapeDesc s;
  s.center = center_;
  return s;
}

void Collider::shapeChanged() {
  if (system_) system_->reshape(*this);
}

void Collider::awake() {
  system_ = engine().system<PhysicsSystem>();
  if (system_) system_->add(*this);
}

void Collider::onEnable() {
  if (system_) system_->setActive(*this, true);
}

void Collider::onDisable() {
  if (system_) system_->setActive(*this, false);
}

void Collider::onDestroy() {
  if (system_) system_->remove(*this);
  // Cleared so that a setter called later only stores its value instead of reaching the system.
  system_ = nullptr;
}

}  // namespace platform
