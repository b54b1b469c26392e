#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/scene/BindableEvent.h"

namespace platform {
class RectTransform;
}

/// A touch area that reports the direction of a drag from where the finger went down: any drag
/// longer than one canvas unit gives a unit vector (times `magnitudeMultiplier`).
class UIVirtualTouchZone : public platform::Component {
 public:
  /// The touch area.
  platform::Ref<platform::RectTransform> containerRect;
  /// A marker shown at the touch-down point while touched, optional.
  platform::Ref<platform::RectTransform> handleRect;
  /// Factor on every output while dragging.
  float magnitudeMultiplier = 1.0f;
  bool invertXOutputValue = false;
  bool invertYOutputValue = false;
  /// Receives every output value (a 2D vector).
  platform::BindableEvent touchZoneOutputEvent;
  /// A marker that follows the finger in screen pixels; required.
  platform::ObjectRef _handle;

  void start() override;
  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kDrag;
  }
  void onPointerDown(platform::PointerEvent& event) override;
  void onDrag(platform::PointerEvent& event) override;
  void onPointerUp(platform::PointerEvent& event) override;

 private:
  platform::Vec2 local(platform::Vec2 screen) const;

  /// Touch-down and latest pointer points in the area's local coordinates (canvas units).
  platform::Vec2 pointerDownPosition{0.0f};
  platform::Vec2 currentPointerPosition{0.0f};
};
