/*
 * Turns animation events into stone footsteps and jump sounds, both gated by one ground probe, and
 * restarts the run state when a jump start is flagged. PelmoraInputs raises that flag in its
 * physics step and update consumes it here.
 */
#include "player/Steps.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

namespace {
constexpr const char* kJumpStart = "jumpStart";
constexpr const char* kRunStart = "m_run 0";
constexpr float kJumpPitchLow = 0.9f;
constexpr float kJumpPitchHigh = 1.1f;
}  // namespace

void Steps::start() {
  if (Ref<Animator> own = getComponent<Animator>()) _anim = own;
}

void Steps::update() {
  if (!_anim->getBool(kJumpStart)) return;
  _anim->play(kRunStart);
  // Cleared so that one jump restarts the state once, not every frame.
  _anim->setBool(kJumpStart, false);
}

bool Steps::groundBelow() const {
  // With the defaults the sphere's centre goes from 0.5 above the object to 0.5 below, so its
  // underside reaches 1.0 below.
  const Vec3 from = transform().position() + Vec3(0.0f, _high, 0.0f);
  return engine().system<PhysicsSystem>()->sphereCast(from, _radius, Vec3(0.0f, -1.0f, 0.0f), _distance).has_value();
}

void Steps::StepSound() {
  _audio->pitch = 1.0f;
  if (!groundBelow()) return;
  _audio->PlayOneShot(_stone.at(size_t(engine().random().range(0, int(_stone.size())))));
}

void Steps::StepJump() {
  // Set before the probe, so it changes even when no sound follows; StepSound puts it back to 1.
  _audio->pitch = engine().random().range(kJumpPitchLow, kJumpPitchHigh);
  if (!groundBelow()) return;
  Core& core = *Core::I;
  // Only the player's own model vouches for the player's ground.
  if (transform().root() == core._player) core._playerControl->_inputs->_player->Grounded = true;
  _audio->PlayOneShot(_jumpStone);
}
