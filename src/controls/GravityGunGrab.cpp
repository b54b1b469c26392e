#include "controls/GravityGunGrab.h"

#include "platform/object/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

using namespace platform;

void GravityGunGrab::SetAttract(bool on) {
  if (!on) {
    // The shoot button's press releases attract before its click shoots: the click launches the
    // body just let go.
    if (held_) held_->setUseGravity(true);
    dropped_ = held_;
    held_ = nullptr;
    return;
  }
  dropped_ = nullptr;
  const Transform& eye = cam->transform();
  std::optional<RaycastHit> hit = engine().system<PhysicsSystem>()->raycast(eye.position(), eye.forward(), reach);
  if (!hit || !hit->rigidbody || hit->rigidbody->isKinematic()) return;
  held_ = hit->rigidbody;
  held_->setUseGravity(false);
}

void GravityGunGrab::Shoot() {
  Ref<Rigidbody> body = held_ ? held_ : dropped_;
  held_ = nullptr;
  dropped_ = nullptr;
  if (!body) return;
  body->setUseGravity(true);
  body->setVelocity(cam->transform().forward() * shootSpeed);
}

void GravityGunGrab::fixedUpdate() {
  if (!held_) return;
  const Transform& eye = cam->transform();
  const Vec3 target = eye.position() + eye.forward() * holdDistance;
  // A spring towards the hold point, fast enough to follow the turning camera.
  held_->setVelocity((target - held_->transform().position()) * 8.0f);
  held_->setAngularVelocity(Vec3(0.0f));
}
