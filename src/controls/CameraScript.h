#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class FixedJoystick;

/// Turns a camera with a fixed stick: up tilts it up, right turns it right; the angles add up
/// without limit and stay when the stick is let go.
class CameraScript : public platform::Component {
 public:
  /// Degrees a physics step at full deflection; shared, and written by sliderZoom.
  static inline float speed = 3;
  platform::Ref<FixedJoystick> variableJoystick;
  platform::ObjectRef cam;

  void start() override;
  void fixedUpdate() override;

 private:
  float xValue = 0;
  float yValue = 0;
};
