// Presses of a ButtonTrigger through its trigger volume, and the level-21 hold.

#include "devices/ButtonTrigger.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "player/FirstPersonController.h"
#include "player/PlayerController.h"
#include "player/PlayerDead.h"
#include "state/Core.h"
#include "state/SceneContract.h"

namespace {
constexpr float kHoldOpensDoor = 5.0f;
constexpr float kHoldFinishes = 10.0f;

/// Levels where the player's own step only marks the button as held.
bool stepOnlyHolds(int level) {
  // Level 5 is listed although its button opens the door: there a body's entry does that, in
  // onTriggerEnter.
  switch (level) {
    case 3: case 5: case 11: case 12: case 13: case 16: case 17: case 18: case 28: case 29:
    case 30: case 31: case 32: case 35: case 37: case 45: case 48:
      return true;
    default:
      return false;
  }
}
}  // namespace

void ButtonTrigger::onTriggerEnter(platform::Collider& other) {
  // One press per hold: whatever arrives while the button is held or latched is ignored.
  if (_enter || _click) return;
  Core& core = *Core::I;
  const int level = core._currentLevel;
  platform::Object& thing = other.object();
  if (thing.tag == tags::kPlayer) {
    playerPress();
  } else if (thing.layer() == kBodyLayer) {
    if (level == 5) {
      Click();
      // Click has queued BtnReset, which returns early while `_enter` is set, so the cap stays
      // down under the body.
      _enter = true;
    } else if (level == 34) {
      core._count += 1;
      pressFeedback();
      _enter = true;
    } else if (level == 46 && !_enterDead) {
      core._count += 1;
      pressFeedback();
      // `_enter` stays false here, so the player can still step on and add a count of their own: 1
      // for the body, 2 with the player.
      _enterDead = true;
    }
  } else if (thing.tag == tags::kZone || thing.tag == tags::kDeath) {
    _enter = true;
    Click();
  }
}

void ButtonTrigger::playerPress() {
  Core& core = *Core::I;
  const int level = core._currentLevel;
  if (level == 2) {
    // The third step opens the door: the first two only click and sink the cap.
    if (core._count >= 2) {
      Click();
    } else {
      core._sounds->PlayOneShot(core._btnClick);
      core._count += 1;
      sinkCap();
    }
  } else if (stepOnlyHolds(level)) {
    // The step does nothing here; the level's trick is elsewhere.
  } else if (level == 7) {
    // `fallHeight` must lie below the negated threshold. A shorter fall still marks the button as
    // held, so the player has to step off before another try.
    if (core._playerControl->_firstPerson->fallHeight < -room::kPressingFall) Click();
  } else if (level == 21) {
    pressFeedback();
    invoke(calls::kBtnReset, kResetDelay);
  } else if (level == 33 || level == 34) {
    core._count += 1;
    pressFeedback();
  } else if (level == 44) {
    sequencePress();
  } else if (level == 46) {
    core._count += 1;
    // With a body on the button the cap is already down; another sinkCap would lower it from 0.04
    // to 0.08.
    if (!_enterDead) pressFeedback();
  } else if (level == 49) {
    core.doorClips().setClip(core._doorOpenClip);
    Click();
  } else {
    Click();
  }
  // Set on every path, even when nothing was pressed; until Exit clears it, a queued BtnReset
  // leaves cap and count alone.
  _enter = true;
}

void ButtonTrigger::sequencePress() {
  Core& core = *Core::I;
  platform::ObjectRef parent = transform().parent();
  const std::string& name = parent ? parent->name : std::string();
  if (name == names::kSequenceFirst) {
    // A wrong press goes back to 0, not 1: pressing the first button twice gives 1, then 0, and
    // only a third press restores 1.
    core._count = core._count == 0 ? 1 : 0;
  } else if (name == names::kSequenceSecond) {
    core._count = core._count == 1 ? 2 : 0;
  } else if (name == names::kSequenceLast) {
    if (core._count == 2) {
      // Click brings its own sound, sink and reset, so falling through would lower the cap twice.
      Click();
      return;
    }
    core._count = 0;
  }
  core._sounds->PlayOneShot(core._btnClick);
  sinkCap();
  invoke(calls::kBtnReset, kResetDelay);
}

void ButtonTrigger::onTriggerExit(platform::Collider&) {
  Core& core = *Core::I;
  const int level = core._currentLevel;
  // On levels 5 and 34 the first body keeps its button down whatever else leaves.
  if (!core._playerDead.empty() && (level == 5 || level == 34)) {
    platform::ObjectRef first = core._playerDead.front();
    auto body = first ? first->getComponent<PlayerDead>() : nullptr;
    if (body && body->_btn.get() == this) return;
  }
  Exit();
}

void ButtonTrigger::update() {
  Core& core = *Core::I;
  if (core._currentLevel != 21 || !_enter) return;
  _time += engine().time().deltaTime();
  // Skipped once the door is open. Stepping off zeroes `_time` through Exit, so the 5 s must be
  // unbroken.
  if (_time > kHoldOpensDoor && !core._doorOpen) {
    core.doorClips().setClip(core._doorOpenClip);
    core.openDoor();
  }
  if (_time > kHoldFinishes) core._playerControl->Finish();
}
