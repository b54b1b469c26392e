#include "devices/ButtonTrigger.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "state/Core.h"
#include "state/SceneContract.h"

namespace {
/// Down along the cap's local y, from wherever it is.
constexpr float kCapTravel = 0.04f;

bool countsPresses(int level) { return level == 33 || level == 34 || level == 46; }
}  // namespace

void ButtonTrigger::start() { _startPos = _button->transform().localPosition(); }

void ButtonTrigger::sinkCap() {
  platform::Transform& cap = _button->transform();
  cap.setLocalPosition(cap.localPosition() - platform::Vec3(0.0f, kCapTravel, 0.0f));
}

void ButtonTrigger::pressFeedback() {
  Core& core = *Core::I;
  core._sounds->PlayOneShot(core._btnClick);
  sinkCap();
}

void ButtonTrigger::Click() {
  if (_click) return;
  pressFeedback();
  invoke(calls::kBtnReset, kResetDelay);
  Core& core = *Core::I;
  if (!core._doorOpen) {
    // Level 8 starts with the door opening without the flag: this press shuts it for good.
    if (core._currentLevel == 8) core.doorClips().setClip(core._doorClose);
    core.openDoor();
  }
  if (countsPresses(core._currentLevel)) _click = true;
}

void ButtonTrigger::ClickNoOpen() {
  Core& core = *Core::I;
  const int level = core._currentLevel;
  if (_click && level != 46) return;
  if (countsPresses(level)) core._count += 1;
  core._sounds->PlayOneShot(core._btnClick);
  if (level == 46) {
    // From the second count on the cap stays; the count is taken back 0.2 s later.
    if (core._count >= 2) {
      invoke(calls::kCountMinus, kResetDelay);
      return;
    }
    invoke(calls::kBtnReset, kResetDelay);
    sinkCap();
    return;
  }
  _click = true;
  invoke(calls::kBtnReset, kResetDelay);
  sinkCap();
}

void ButtonTrigger::BtnReset() {
  if (_enter) return;
  Core& core = *Core::I;
  if (countsPresses(core._currentLevel)) core._count -= 1;
  _button->transform().setLocalPosition(_startPos);
  _click = false;
}

void ButtonTrigger::CountMinus() { Core::I->_count -= 1; }

void ButtonTrigger::Exit() {
  if (!_enter) return;
  Core& core = *Core::I;
  const int level = core._currentLevel;
  if (level == 21) {
    // Stepping off ends the hold and shuts the door the hold opened.
    _time = 0.0f;
    if (core._doorOpen) core.closeDoor();
  }
  if (countsPresses(level)) core._count -= 1;
  // A body lying on the button keeps the cap down.
  if (!_enterDead) _button->transform().setLocalPosition(_startPos);
  _enter = false;
}
