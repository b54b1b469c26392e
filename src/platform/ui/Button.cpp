/*
 * Keeps a count of the pointers holding the button and derives the graphic's tint from that count
 * and the enabled and interactable states. Pointer clicks and clicks by code both end in Press,
 * which checks those states before firing the event.
 */
#include "platform/ui/Button.h"

#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

Graphic* Button::tinted() const {
  if (Graphic* g = target_.get()) return g;
  return object().getComponent<Graphic>().get();
}

void Button::refreshTint() {
  Graphic* g = tinted();
  if (!g) return;
  if (!isActiveAndEnabled()) g->tint = Color(1);
  else if (!interactable_) g->tint = disabledTint;
  else if (pressed()) g->tint = pressedTint;
  else g->tint = normalTint;
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  if (!on) pressedPointers_ = 0;
  refreshTint();
}

void Button::setTargetGraphic(Ref<Graphic> graphic) {
  // The old graphic goes back to white first, since refreshTint will no longer reach it.
  if (Graphic* old = tinted()) old->tint = Color(1);
  target_ = graphic;
  refreshTint();
}

void Button::onPointerDown(PointerEvent&) {
  if (!interactable_) return;
  ++pressedPointers_;
  refreshTint();
}

void Button::onPointerUp(PointerEvent&) {
  // The count may already have been zeroed by disabling while held.
  if (pressedPointers_ > 0) --pressedPointers_;
  refreshTint();
}

void Button::onPointerClick(PointerEvent&) { Press(); }

void Button::Press() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  onClick.invoke();
}

void Button::onDisable() {
  pressedPointers_ = 0;
  if (Graphic* g = tinted()) g->tint = Color(1);
}

}  // namespace platform
