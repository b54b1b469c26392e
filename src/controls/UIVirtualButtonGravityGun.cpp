/*
 * Pointer presses and held pad triggers both end in Gun, which flips this button's own toggle or
 * switches off the one on `_attract`; setAttract keeps flag, colour and state output in step.
 */
#include "controls/UIVirtualButtonGravityGun.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

const Color kGunOff{0.72f, 0.72f, 0.72f, 1};
const Color kAttractOn{0.968f, 0.843f, 0.294f, 1};

}  // namespace

void UIVirtualButtonGravityGun::setAttract(bool on) {
  _enable = on;
  _btn->color = on ? kAttractOn : kGunOff;
  buttonStateOutputEvent.invoke(on);
}

void UIVirtualButtonGravityGun::Gun() {
  if (Attract) setAttract(!_enable);
  if (Shoot) _attract->setAttract(false);
}

void UIVirtualButtonGravityGun::update() {
  if (_time > 0) _time -= engine().time().deltaTime();
  const Input& input = *engine().system<Input>();
  if (input.buttonHeld(InputButton::LeftTrigger) && Attract && _time < 0.1f) {
    // 0.3 has to run down below 0.1 first, so a held trigger repeats after about 0.2 s.
    _time = 0.3f;
    Gun();
  }
  if (input.buttonHeld(InputButton::RightTrigger) && Shoot && _time < 0.1f) {
    _time = 0.3f;
    Gun();
  }
}
