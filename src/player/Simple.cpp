/*
 * Plays footsteps according to the player's input and ground state, and restores the player's rig
 * when the figure's death ends.
 */
#include "player/Simple.h"

#include "controls/UICanvasControllerInput.h"
#include "overlay/PlayerUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

void Simple::Step() {
  const PelmoraInputs& inputs = *Core::I->_playerControl->_inputs;
  if (inputs.jump || !inputs._player->Grounded) return;
  // The upper bound is exclusive: three clips give index 0, 1 or 2. An empty list makes at()
  // throw.
  _audio->PlayOneShot(_steps.at(size_t(engine().random().range(0, int(_steps.size())))));
}

void Simple::Dead() {
  Core& core = *Core::I;
  // Zeroed first, because ResetPlayer enables the movement controller again.
  core._playerUI->getComponent<UICanvasControllerInput>()->VirtualMoveInput(Vec2(0.0f));
  core._playerControl->ResetPlayer();
}
