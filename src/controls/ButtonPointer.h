#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"

/// A touch-look area. Its pointer handling comes with the touch-look issue; for now it holds its
/// state.
class ButtonPointer : public platform::Component {
 public:
  /// Motion of the tracked finger during the last frame (screen pixels).
  platform::Vec2 touchDist{0.0f};
  bool pressed = false;
};
