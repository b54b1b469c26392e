/*
 * Makes a stick appear under the finger: a press places and shows the base, then counts as the
 * first drag step, and a release hides it again. The level's variant wraps both calls to swap
 * Core's stick picture out and back.
 */
#include "controls/FloatingJoysticks.h"

#include "platform/object/Object.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "state/Core.h"

using namespace platform;

void FloatingJoystick2::start() {
  Joystick::start();
  background->gameObject()->setActive(false);
}

void FloatingJoystick2::onPointerDown(PointerEvent& event) {
  // Placed while still hidden, so it never shows at the previous spot.
  background->setAnchoredPosition(ScreenPointToAnchoredPosition(event.position));
  background->gameObject()->setActive(true);
  dragStep(event);
}

void FloatingJoystick2::onPointerUp(PointerEvent& event) {
  background->gameObject()->setActive(false);
  Joystick::onPointerUp(event);
}

void FloatingJoystick::onPointerDown(PointerEvent& event) {
  Core::I->_joystickImage->setActive(false);
  FloatingJoystick2::onPointerDown(event);
}

void FloatingJoystick::onPointerUp(PointerEvent& event) {
  Core::I->_joystickImage->setActive(true);
  FloatingJoystick2::onPointerUp(event);
}
