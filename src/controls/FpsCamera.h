#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class ButtonPointer;

/// A touch-look driver: turns its object by the finger's motion on a look area and by the
/// pointer-motion axes. On the player (tag "Player") it turns the player about the vertical axis;
/// on the view (tag "LensmoorTarget") it tilts the view, or orbits it in third-person mode.
class FpsCamera : public platform::Component {
 public:
  /// The look area this driver reads; re-pointed by a press on another area.
  platform::Ref<ButtonPointer> fixedtouch;

  /// Look speed, degrees per pixel of finger motion; shared by every driver and kept across
  /// scene loads.
  static inline float Sensitivity = 0.3f;
  /// The last vertical step applied (degrees).
  static inline float lookVer = 0.0f;
  /// The player's accumulated yaw (degrees), unbounded; the respawn sets it to 0.
  static inline float lookHor = 0.0f;

  /// `value` kept when it lies strictly between `min` and `max` by the shorter way round;
  /// otherwise the nearer bound (a tie gives `max`). All in degrees.
  static float ClampAngle(float value, float min, float max);

  /// Applies the stored sensitivity to the slider and to `Sensitivity`.
  void start() override;
  void update() override;

 private:
  /// First-person pitch from the look area's vertical motion.
  void LookUp();
  /// The player's yaw from "Mouse X" or the look area's horizontal motion.
  void lookHorF();
};
