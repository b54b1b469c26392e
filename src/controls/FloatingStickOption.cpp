/*
 * Keeps the stick, its press zone and the label in step with one stored setting, read at start and
 * written on each toggle. The zone passes its pointer events to the stick unchanged.
 */
#include "controls/FloatingStickOption.h"

#include "controls/UIVirtualJoystick.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "state/SceneContract.h"

using namespace platform;

// Any stored number other than 1 means off.
void FloatingStickOption::start() { apply(engine().settings().getInt(keys::kFloatingStick) == 1); }

void FloatingStickOption::Toggle() {
  // Flips the stick's live state, not the stored number.
  const bool on = !_stick->floating;
  engine().settings().setInt(keys::kFloatingStick, on ? 1 : 0);
  apply(on);
}

void FloatingStickOption::apply(bool on) {
  _stick->floating = on;
  _zone->catchesTaps = on;
  _label->text = on ? "Floating stick on" : "Floating stick off";
}

void StickZone::onPointerDown(PointerEvent& event) { _stick->onPointerDown(event); }
void StickZone::onDrag(PointerEvent& event) { _stick->onDrag(event); }
void StickZone::onPointerUp(PointerEvent& event) { _stick->onPointerUp(event); }
