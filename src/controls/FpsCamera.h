#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class ButtonPointer;

/// A touch-look driver: turns its object by the finger's motion on a look area. Its frame step
/// comes with the touch-look issue; for now it holds the fields and the shared look state.
class FpsCamera : public platform::Component {
 public:
  /// The look area this driver reads.
  platform::Ref<ButtonPointer> fixedtouch;

  /// Look speed, degrees per pixel of finger motion; shared by every driver and kept across
  /// scene loads.
  static inline float Sensitivity = 0.3f;
  /// The last vertical step applied (degrees).
  static inline float lookVer = 0.0f;
  /// The player's accumulated yaw (degrees); the respawn sets it to 0.
  static inline float lookHor = 0.0f;
};
