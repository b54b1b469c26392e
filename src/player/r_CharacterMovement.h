#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {
class CharacterController;
class TypeRegistry;
}  // namespace platform

/// A simple walk on the "Horizontal" and "Vertical" axes for a character with a character
/// controller: steered on the ground, carried by its velocity in the air, pulled by gravity.
class r_CharacterMovement : public platform::Component {
 public:
  platform::Ref<platform::CharacterController> m_CharacterController;
  /// Units per second.
  float m_MovementSpeed = 0.0f;
  /// Factor on the physics gravity.
  float m_GravityMultiplier = 0.0f;

  void HandleMovement();

  /// Current velocity, units per second.
  platform::Vec3 moveDirection() const { return m_MoveDirection; }

  void update() override { HandleMovement(); }

 private:
  friend void registerPlayerTypes(platform::TypeRegistry& types);

  platform::Vec3 m_MoveDirection{0.0f};
};
