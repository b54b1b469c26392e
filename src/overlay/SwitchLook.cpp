/*
 * Tints an icon and its extra parts from one shared pair of colours, so they match, with
 * showSwitch passing the same state on to the look's parts and caption.
 */
#include "overlay/SwitchLook.h"

#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
const Color kOn{1.0f, 1.0f, 1.0f, 1.0f};
const Color kOff{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void SwitchLook::show(bool on) {
  for (const Ref<Graphic>& part : parts) part->color = on ? kOn : kOff;
  if (caption) caption->text = on ? onText : offText;
}

void showSwitch(Graphic& icon, bool on) {
  icon.color = on ? kOn : kOff;
  if (Ref<SwitchLook> look = icon.object().getComponent<SwitchLook>()) look->show(on);
}
