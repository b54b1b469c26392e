#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/scene/BindableEvent.h"

namespace platform {
class RectTransform;
}

/// The on-screen move stick. Its pointer handling comes with the on-screen controls issue; for
/// now it holds the fields (the level setup writes the inversion flags).
class UIVirtualJoystick : public platform::Component {
 public:
  /// The stick's base area; its size scales the output.
  platform::Ref<platform::RectTransform> containerRect;
  /// The knob, optional.
  platform::Ref<platform::RectTransform> handleRect;
  /// Knob travel in canvas units for an output of length 1.
  float joystickRange = 50.0f;
  float magnitudeMultiplier = 1.0f;
  bool invertXOutputValue = false;
  bool invertYOutputValue = false;
  /// A picture hidden while the stick is held, when `_move` is set.
  platform::ObjectRef _joystick;
  bool _move = false;
  /// Receives every output value (a 2D vector).
  platform::BindableEvent joystickOutputEvent;
};
