/*
 * Switches the card on and off around one stored flag, which only Close writes.
 */
#include "overlay/ControlsCard.h"

#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "state/SceneContract.h"

using namespace platform;

// A missing key reads as 0, which is not 1, so a first run opens the card.
void ControlsCard::start() { _card->setActive(engine().settings().getInt(keys::kControlsSeen) != 1); }

void ControlsCard::Show() { _card->setActive(true); }

void ControlsCard::Close() {
  _card->setActive(false);
  engine().settings().setInt(keys::kControlsSeen, 1);
}

void ControlsCard::Hide() { _card->setActive(false); }
