#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/scene/BindableEvent.h"

namespace platform {
class RectTransform;
}

/// The on-screen move stick: turns a finger's position over its base into a 2D value for its
/// output event (bound to the controller bridge). The knob stays inside the base; the output does
/// not: a finger beyond the rim gives values longer than 1. The level setup writes the inversion
/// flags.
class UIVirtualJoystick : public platform::Component {
 public:
  /// The stick's base area; its size scales the output.
  platform::Ref<platform::RectTransform> containerRect;
  /// The knob, optional.
  platform::Ref<platform::RectTransform> handleRect;
  /// Knob travel in canvas units for an output of length 1.
  float joystickRange = 50.0f;
  /// Factor on every output while dragging.
  float magnitudeMultiplier = 1.0f;
  bool invertXOutputValue = false;
  bool invertYOutputValue = false;
  /// A picture hidden while the stick is held, when `_move` is set.
  platform::ObjectRef _joystick;
  bool _move = false;
  /// The base moves to where a press in its zone lands, and back home on release.
  bool floating = false;
  /// Receives every output value (a 2D vector).
  platform::BindableEvent joystickOutputEvent;

  void start() override;
  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kDrag;
  }
  /// Takes the finger: the output follows the press point, but the move input is cleared, so a
  /// press alone never walks.
  void onPointerDown(platform::PointerEvent& event) override;
  void onDrag(platform::PointerEvent& event) override;
  /// Stops the move input and puts the stick back at rest.
  void onPointerUp(platform::PointerEvent& event) override;

 private:
  void dragStep(const platform::PointerEvent& event);
  /// Puts the base's centre under a screen point.
  void placeBase(platform::Vec2 screenPixels);
  platform::Vec2 home_{0.0f};
};
