#include "player/PelmoraInputs.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "player/FirstPersonController.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

namespace {
/// Level 14: a press and a release are two calls, so this allows two jumps.
constexpr int kLevel14Calls = 5;
/// Seconds between two starts of the jump animation.
constexpr float kJumpAnimSpacing = 0.4f;
constexpr float kSprintPitch = 1.0f;
constexpr float kWalkPitch = 0.8f;
}  // namespace

void PelmoraInputs::MoveInput(Vec2 newMoveDirection) { move = newMoveDirection; }

void PelmoraInputs::LookInput(Vec2 newLookDirection) { look = newLookDirection; }

void PelmoraInputs::JumpInput(bool newJumpState) {
  jump = newJumpState;
  Core& core = *Core::I;
  if (core._currentLevel == 14) {
    core._count += 1;
    if (core._count >= kLevel14Calls) jump = false;
  }
}

void PelmoraInputs::SprintInput(bool newSprintState) { sprint = newSprintState; }

void PelmoraInputs::update() {
  _time += engine().time().deltaTime();
  // Level 22: a release of the jump button is overridden in the next frame.
  if (Core::I->_currentLevel == 22) jump = true;
}

void PelmoraInputs::fixedUpdate() {
  Ref<PlayerController> p = Core::I->_playerControl;
  const bool grounded = _player->Grounded;
  if (jump) {
    p->_anim->transform().setLocalPosition(Vec3(0.0f));
    if (grounded && _time > kJumpAnimSpacing) {
      _time = 0;
      p->AnimJump(true);
      p->_anim->setBool("jumpStart", true);
    }
  } else if (grounded && p) {
    p->AnimJump(false);
  }

  if (isZero(move) || jump) {
    // A living player's jump keeps whatever "run" holds.
    if (!p->_dead && jump) return;
    p->AnimRun(false);
    return;
  }
  p->_sound->pitch = sprint ? kSprintPitch : kWalkPitch;
  // While the running sound plays the run animation is left alone.
  if (!p->_sound->isPlaying() && !p->_dead) p->AnimRun(true);
}
