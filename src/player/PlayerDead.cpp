#include "player/PlayerDead.h"

#include "devices/ButtonTrigger.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "state/Core.h"
#include "state/SceneContract.h"

void PlayerDead::onTriggerEnter(platform::Collider& other) {
  if (other.object().tag == tags::kPickup) _btn = other.getComponent<ButtonTrigger>();
}

void PlayerDead::onDestroy() {
  if (!_btn) return;
  ButtonTrigger& button = *_btn;
  if (button._enterDead && Core::I->_currentLevel == 46) {
    // The body counted as a press on level 46; the cap comes up and the count goes back.
    button._button->transform().setLocalPosition(button._startPos);
    Core::I->_count -= 1;
    button._enterDead = false;
  }
  button.Exit();
}
