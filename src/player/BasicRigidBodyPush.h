#pragma once

#include "platform/object/Component.h"

/// Lets the character controller on its object push the loose rigid bodies it walks into.
class BasicRigidBodyPush : public platform::Component {
 public:
  /// Layers of the bodies that may be pushed, one bit per layer.
  int pushLayers = 0;
  bool canPush = false;
  /// Impulse per unit of horizontal move direction.
  float strength = 1.1f;

  void PushRigidBodies(const platform::ControllerHit& hit);

  void onControllerHit(const platform::ControllerHit& hit) override {
    if (canPush) PushRigidBodies(hit);
  }
};
