/*
 * Moves its object along its own forward and right axes by the player's move input while free
 * flight is on. Switching flight on turns the motor component on the same object off, and
 * switching it off turns the motor back on. IsEnabled is the state shared by the enable callbacks,
 * the toggle key and the movement step.
 */
#include "controls/FreelookCamera.h"

#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/scene/Engine.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

namespace {

bool held(const Input& input, const std::string& name) {
  const std::optional<Key> key = keyFromName(name);
  // A name that maps to no key counts as not held.
  return key && input.keyHeld(*key);
}

/// A component named "CharacterMotor" on the same object, switched with free flight.
void setMotor(Component& self, bool enabled) {
  for (Component* c : self.engine().components())
    if (&c->object() == &self.object() && c->typeName() == "CharacterMotor") c->setEnabled(enabled);
}

}  // namespace

void FreelookCamera::onEnable() {
  if (!IsEnabled) EnableNoClip();
}

void FreelookCamera::onDisable() {
  if (IsEnabled) DisableNoClip();
}

void FreelookCamera::EnableNoClip() {
  setMotor(*this, false);
  IsEnabled = true;
}

void FreelookCamera::DisableNoClip() {
  setMotor(*this, true);
  IsEnabled = false;
}

float FreelookCamera::currentSpeed() const {
  const Input& input = *engine().system<Input>();
  return EnableBoostSpeed && held(input, BoostKey) ? BoostSpeed : Speed;
}

void FreelookCamera::update() {
  Input& input = *engine().system<Input>();
  // Acts on the release, so holding the key down toggles only once.
  if (const std::optional<Key> toggle = keyFromName(ToggleKey); toggle && input.keyReleased(*toggle)) {
    if (IsEnabled) DisableNoClip();
    else EnableNoClip();
  }
  if (LockCursor) {
    input.setCursorLocked(true);
    input.setCursorVisible(false);
  }
  const float s = currentSpeed();
  if (!IsEnabled) return;
  const Vec2 move = Core::I->_playerControl->_inputs->move;
  const float dt = engine().time().deltaTime();
  Transform& t = transform();
  // Scaling by frame time keeps the speed independent of frame rate: speed 10, full forward input
  // and a 0.02 s frame give 0.2 units.
  t.setPosition(t.position() + t.forward() * (s * dt * move.y) + t.right() * (s * dt * move.x));
}
