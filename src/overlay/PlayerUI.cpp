#include "overlay/PlayerUI.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Slider.h"
#include "state/Core.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

void PlayerUI::HintClose() {
  _hintPanel->setActive(false);
  // A revealed hint stays in place for the next opening of the panel.
  if (_hintUse) return;
  _hintAsk->setActive(true);
  _skipBtn->setActive(false);
  for (platform::ObjectRef& view : _hintList) view->setActive(false);
}

void PlayerUI::Restart() {
  if (Core::I->_currentLevel == 48) SaveFile::I->_btn3 = true;
  // Core survives scene loads; it must go so the reloaded scene builds a fresh one.
  engine().destroy(Core::I->gameObject());
  engine().loadScene(kLevelScene);
}
