/*
 * Colours a switch's icon, then passes the same state to the look component on the icon's object,
 * which recolours its parts and rewrites its caption; without one, just the icon changes.
 */
#include "overlay/SwitchLook.h"

#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
const Color kSwitchOn{1.0f, 1.0f, 1.0f, 1.0f};
const Color kSwitchOff{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void SwitchLook::show(bool on) {
  for (const Ref<Graphic>& part : parts) part->color = on ? kSwitchOn : kSwitchOff;
  if (caption) caption->text = on ? onText : offText;
}

void showSwitch(Graphic& icon, bool on) {
  icon.color = on ? kSwitchOn : kSwitchOff;
  if (Ref<SwitchLook> look = icon.object().getComponent<SwitchLook>()) look->show(on);
}
