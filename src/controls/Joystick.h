#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

/// Which axes a stick reports (stored as its number in scene files).
enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

/// Base of the second stick family: a drag over the stick's rectangle becomes a value of length
/// at most 1, with a dead zone, an axis restriction and optional snapping to the eight main
/// directions. Other components read it through Horizontal, Vertical and Direction.
class Joystick : public platform::Component {
 public:
  /// Knob travel as a fraction of the base's radius; kept non-negative.
  float handleRange = 1;
  /// Values no longer than this read as (0, 0); kept non-negative.
  float deadZone = 0;
  /// An AxisOptions value.
  int axisOptions = int(AxisOptions::Both);
  bool snapX = false;
  bool snapY = false;
  platform::Ref<platform::RectTransform> background;
  platform::Ref<platform::RectTransform> handle;
  /// The stick's own rectangle (the touch area); taken at start.
  platform::Ref<platform::RectTransform> baseRect;
  /// The canvas holding the stick; found at start.
  platform::Ref<platform::Canvas> canvas;
  /// The camera of a camera canvas, remembered from the last drag; null on an overlay.
  platform::ObjectRef cam;
  /// The current value.
  platform::Vec2 input{0.0f};

  float Horizontal() const;
  float Vertical() const;
  platform::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float value);
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float value);

  void start() override;
  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kDrag;
  }
  void onPointerDown(platform::PointerEvent& event) override { dragStep(event); }
  void onDrag(platform::PointerEvent& event) final { dragStep(event); }
  void onPointerUp(platform::PointerEvent& event) override;

  /// A screen point (pixels) as an anchored position for `background` inside `baseRect`;
  /// (0, 0) when the point cannot be placed.
  platform::Vec2 ScreenPointToAnchoredPosition(platform::Vec2 screenPixels) const;

 protected:
  /// Dead zone and rim: (0, 0) up to `deadZone`, the unit vector beyond length 1.
  virtual void HandleInput(float magnitude, platform::Vec2 normalised);
  void dragStep(const platform::PointerEvent& event);
  /// -1, 0 or 1 for `value` of the given axis (Horizontal or Vertical).
  float SnapFloat(float value, AxisOptions snapAxis) const;
};
