/*
 * Forwards pointer events and direct calls to two bindable outputs, one for the pressed state and
 * one for clicks. It keeps no pressed state, so repeated calls are passed on each time.
 */
#include "controls/UIVirtualButton.h"

#include "platform/ui/UiImage.h"

using namespace platform;

namespace {
const Color kDimmed{0.72f, 0.72f, 0.72f, 1.0f};
}

void UIVirtualButton::JumpBtn() { buttonStateOutputEvent.invoke(true); }

void UIVirtualButton::JumpFalseInvoke() { buttonStateOutputEvent.invoke(false); }

void UIVirtualButton::JumpFalse() {
  _btn->color = kDimmed;
  buttonStateOutputEvent.invoke(false);
}

void UIVirtualButton::onPointerDown(PointerEvent&) { buttonStateOutputEvent.invoke(true); }

void UIVirtualButton::onPointerUp(PointerEvent&) { buttonStateOutputEvent.invoke(false); }

void UIVirtualButton::onPointerClick(PointerEvent&) { buttonClickOutputEvent.invoke(); }
