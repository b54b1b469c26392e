/*
 * Reports a drag as an offset from the point where the finger went down. The press stores that
 * point in the area's local coordinates, and each drag measures from it afresh, so the output does
 * not build up between events. A press alone sends no output; release sends zero and clears both
 * stored points.
 */
#include "controls/UIVirtualTouchZone.h"

#include "platform/object/Object.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

Vec2 UIVirtualTouchZone::local(Vec2 screen) const {
  return containerRect->screenPointToLocalPoint(screen).value_or(Vec2(0.0f));
}

void UIVirtualTouchZone::start() {
  if (handleRect) handleRect->gameObject()->setActive(false);
}

void UIVirtualTouchZone::onPointerDown(PointerEvent& event) {
  pointerDownPosition = local(event.position);
  if (handleRect) {
    handleRect->gameObject()->setActive(true);
    handleRect->setAnchoredPosition(pointerDownPosition);
  }
}

void UIVirtualTouchZone::onDrag(PointerEvent& event) {
  currentPointerPosition = local(event.position);
  _handle->transform().setPosition({event.position.x, event.position.y, 0.0f});
  Vec2 delta = currentPointerPosition - pointerDownPosition;
  const float length = glm::length(delta);
  // Shorter drags keep their length: (0.3, 0.4) stays as it is, while (3, 4) becomes (0.6, 0.8).
  if (length > 1.0f) delta /= length;
  if (invertXOutputValue) delta.x = -delta.x;
  if (invertYOutputValue) delta.y = -delta.y;
  touchZoneOutputEvent.invoke(delta * magnitudeMultiplier);
}

void UIVirtualTouchZone::onPointerUp(PointerEvent&) {
  _handle->transform().setPosition(Vec3(0.0f));
  pointerDownPosition = Vec2(0.0f);
  currentPointerPosition = Vec2(0.0f);
  touchZoneOutputEvent.invoke(Vec2(0.0f));
  if (handleRect) {
    handleRect->gameObject()->setActive(false);
    handleRect->setAnchoredPosition(Vec2(0.0f));
  }
}
