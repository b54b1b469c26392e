#pragma once

#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {

class CharacterController;
class Collider;
class Rigidbody;

/// What a character controller's move touched; handed to onControllerHit of the components on
/// the controller's object, inside the move.
struct ControllerHit {
  Ref<CharacterController> controller;
  Ref<Collider> collider;
  /// The hit collider's body; null when it has none.
  Ref<Rigidbody> rigidbody;
  /// The hit collider's object.
  ObjectRef gameObject;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  /// Unit direction of the whole move.
  Vec3 moveDirection{0.0f};
  /// Length of the whole move, units.
  float moveLength = 0.0f;
};

}  // namespace platform
