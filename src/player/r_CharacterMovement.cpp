/*
 * Turns axis input into a velocity kept between frames, adds gravity to it and moves the character
 * controller by the result.
 */
#include "player/r_CharacterMovement.h"

#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"

using namespace platform;

void r_CharacterMovement::HandleMovement() {
  CharacterController& controller = *m_CharacterController;
  const float dt = engine().time().deltaTime();
  // In the air the character keeps the velocity it left the ground with.
  if (controller.isGrounded()) {
    const Input& input = *engine().system<Input>();
    const Vec3 local{input.axis(InputAxis::Horizontal), 0.0f, input.axis(InputAxis::Vertical)};
    // Replaces the whole vector, so fall speed gathered in the air is dropped on landing.
    m_MoveDirection = normalizedOrZero(transform().transformDirection(local)) * m_MovementSpeed;
  }
  // Must follow the assignment above, which would erase it; gravity thus acts on the ground too.
  m_MoveDirection += engine().system<PhysicsSystem>()->gravity() * m_GravityMultiplier * dt;
  controller.move(m_MoveDirection * dt);
}
