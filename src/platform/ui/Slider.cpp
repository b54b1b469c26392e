/*
 * Maps a pointer's horizontal position to a value, and the value to the anchors of the fill and
 * handle. A press records where the handle was grabbed; the press and later drags then go through
 * follow, which turns the position into a fraction of the track and ends in setValue. That updates
 * the visuals before it notifies, so listeners find the parts already moved.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float Slider::constrain(float v) const {
  float low = std::min(minValue, maxValue);
  float high = std::max(minValue, maxValue);
  // std::clamp would let NaN through, so NaN becomes the low end. The ends are sorted first
  // because minValue may exceed maxValue.
  if (std::isnan(v)) v = low;
  v = std::clamp(v, low, high);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  // Both sides of the comparison are constrained: setting 5 on a 0..1 slider already at 1 fires
  // nothing.
  float before = value();
  value_ = constrain(v);
  updateVisuals();
  if (value() != before) onValueChanged.invoke(value());
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range works: 7.5 in 10..0 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

RectTransform* Slider::track() const {
  for (RectTransform* part : {handleRect.get(), fillRect.get()})
    if (part)
      if (Object* parent = part->transform().parent().get())
        if (auto rect = parent->getComponent<RectTransform>()) return rect.get();
  return object().getComponent<RectTransform>().get();
}

void Slider::onPointerDown(PointerEvent& event) {
  if (!interactable) return;
  grabOffset_ = 0;
  RectTransform* handle = handleRect.get();
  Canvas* canvas = handle ? handle->canvas() : nullptr;
  if (handle && canvas && handle->screenRect().contains(event.position)) {
    auto frame = handle->canvasFrame();
    // With the handle's centre at 40 and a press at 46 the offset is 6; follow subtracts it, so
    // the handle does not jump to the finger.
    if (frame) grabOffset_ = canvas->screenToUnits(event.position).x - frame->rect.center().x;
  }
  follow(event);
}

void Slider::follow(const PointerEvent& event) {
  if (!interactable) return;
  RectTransform* area = track();
  Canvas* canvas = area ? area->canvas() : nullptr;
  auto frame = area ? area->canvasFrame() : std::nullopt;
  if (!canvas || !frame || frame->rect.size().x <= 0) return;
  float x = canvas->screenToUnits(event.position).x - grabOffset_;
  setNormalizedValue((x - frame->rect.min.x) / frame->rect.size().x);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->setAnchorMin(Vec2(0, 0));
    fill->setAnchorMax(Vec2(t, 1));
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->setAnchorMin(Vec2(t, 0));
    handle->setAnchorMax(Vec2(t, 1));
  }
}

}  // namespace platform
