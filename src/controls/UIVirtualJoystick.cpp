#include "controls/UIVirtualJoystick.h"

#include "platform/object/Object.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

namespace {

/// The output is 1 this far from the centre, as a fraction of the base's size (0.4: a little
/// inside the rim of a round base).
constexpr float kOutputPerSize = 2.5f;

void clearMove() { Core::I->_playerControl->_inputs->move = Vec2(0.0f); }

}  // namespace

void UIVirtualJoystick::start() {
  home_ = containerRect->anchoredPosition();
  if (handleRect) handleRect->setAnchoredPosition(Vec2(0.0f));
}

void UIVirtualJoystick::onPointerDown(PointerEvent& event) {
  if (floating) placeBase(event.position);
  if (_move) _joystick->setActive(false);
  dragStep(event);
  clearMove();
}

void UIVirtualJoystick::onDrag(PointerEvent& event) { dragStep(event); }

void UIVirtualJoystick::onPointerUp(PointerEvent&) {
  clearMove();
  if (_move) _joystick->setActive(true);
  joystickOutputEvent.invoke(Vec2(0.0f));
  if (handleRect) handleRect->setAnchoredPosition(Vec2(0.0f));
  if (floating) containerRect->setAnchoredPosition(home_);
}

void UIVirtualJoystick::placeBase(Vec2 screenPixels) {
  const Ref<RectTransform> parent = containerRect->transform().parent()->getComponent<RectTransform>();
  const std::optional<Vec2> local = parent->screenPointToLocalPoint(screenPixels);
  if (!local) return;
  // The anchored position counts from the anchor, the local point from the parent's pivot.
  containerRect->setAnchoredPosition(*local - (containerRect->anchorMin() - parent->pivot()) * parent->size());
}

void UIVirtualJoystick::dragStep(const PointerEvent& event) {
  // A point the base cannot place (it left its canvas) reads as the centre.
  const Vec2 local = containerRect->screenPointToLocalPoint(event.position).value_or(Vec2(0.0f));
  const Vec2 size = containerRect->size();
  const Vec2 p{kOutputPerSize * local.x / size.x, kOutputPerSize * local.y / size.y};
  const float length = glm::length(p);
  const Vec2 clamped = length > 1.0f ? p / length : p;

  Vec2 out = p;
  if (invertXOutputValue) out.x = -out.x;
  if (invertYOutputValue) out.y = -out.y;
  joystickOutputEvent.invoke(out * magnitudeMultiplier);
  if (handleRect) handleRect->setAnchoredPosition(clamped * joystickRange);
}
