#include "devices/ButtonTrigger.h"

#include "platform/object/Object.h"
#include "state/Core.h"

void ButtonTrigger::start() { _startPos = _button->transform().localPosition(); }

void ButtonTrigger::Exit() {
  if (!_enter) return;
  Core& core = *Core::I;
  const int level = core._currentLevel;
  if (level == 21) {
    // Stepping off ends the hold and shuts the door the hold opened.
    _time = 0.0f;
    if (core._doorOpen) core.closeDoor();
  }
  if (level == 33 || level == 34 || level == 46) core._count -= 1;
  // A body lying on the button keeps the cap down.
  if (!_enterDead) _button->transform().setLocalPosition(_startPos);
  _enter = false;
}
