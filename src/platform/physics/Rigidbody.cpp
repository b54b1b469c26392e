/*
 * Ties a Rigidbody component to its body in the physics world. Mass, kinematic and gravity
 * settings are stored in the component and sent on by configure, while velocity and sleep state
 * are read from the world. While system_ is null, as after onDestroy, settings are only stored,
 * velocities read as zero and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {

void Rigidbody::setMass(float kg) {
  // Zero and negative masses become 0.0001, as Bullet treats a mass of 0 as a static body.
  mass_ = std::max(kg, 1e-4f);
  if (system_) system_->configure(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (system_) system_->configure(*this);
}

void Rigidbody::setUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (system_) system_->configure(*this);
}

Vec3 Rigidbody::velocity() const { return system_ ? system_->world().bodyVelocity(id_) : Vec3(0.0f); }

void Rigidbody::setVelocity(Vec3 velocity) {
  if (system_) system_->world().setBodyVelocity(id_, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
  return system_ ? system_->world().bodyAngularVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
  if (system_) system_->world().setBodyAngularVelocity(id_, velocity);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!system_) return;
  PhysicsWorld& w = system_->world();
  switch (mode) {
    case ForceMode::Force: w.addForce(id_, force); break;
    // Multiplying by the mass cancels the division in the solver: 3 on a 2 kg body is sent as 6
    // and accelerates it by 3. VelocityChange does the same with an impulse.
    case ForceMode::Acceleration: w.addForce(id_, force * mass_); break;
    case ForceMode::Impulse: w.addImpulse(id_, force); break;
    case ForceMode::VelocityChange: w.addImpulse(id_, force * mass_); break;
  }
}

bool Rigidbody::isSleeping() const { return system_ && !system_->world().bodyAwake(id_); }

void Rigidbody::wakeUp() {
  if (system_) system_->world().wakeBody(id_);
}

void Rigidbody::awake() {
  system_ = engine().system<PhysicsSystem>();
  if (system_) system_->add(*this);
}

void Rigidbody::onEnable() {
  if (system_) system_->setActive(*this, true);
}

void Rigidbody::onDisable() {
  if (system_) system_->setActive(*this, false);
}

void Rigidbody::onDestroy() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

}  // namespace platform
