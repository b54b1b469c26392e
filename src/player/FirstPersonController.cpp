#include "player/FirstPersonController.h"

#include "platform/physics/CharacterController.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/SceneContract.h"

namespace {
constexpr float kFallZeroDelay = 0.1f;
}

void FirstPersonController::FallFalse() {
  lastYPosition = 0.0f;
  lastYTravelDistance = 0.0f;
  invoke(calls::kFallZero, kFallZeroDelay);
  Core::I->_playerControl->_fall = false;
}

void FirstPersonController::FallZero() { fallHeight = 0.0f; }
