#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Rigidbody;
}

/// What the playground binds to the gravity-gun buttons: attract pulls the nearest body in front
/// of the camera to a point ahead of it and holds it there; shoot launches the held body.
class GravityGunGrab : public platform::Component {
 public:
  platform::ObjectRef cam;
  /// How far ahead of the camera a held body floats (units).
  float holdDistance = 3;
  /// How far the gun reaches (units).
  float reach = 15;
  /// Launch speed of a shot body (units per second).
  float shootSpeed = 14;

  /// Bound to the attract button's state output.
  void SetAttract(bool on);
  /// Bound to the shoot button's click output.
  void Shoot();
  void fixedUpdate() override;

  platform::Ref<platform::Rigidbody> held() const { return held_; }

 private:
  platform::Ref<platform::Rigidbody> held_;
  platform::Ref<platform::Rigidbody> dropped_;
};
