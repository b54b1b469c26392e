#pragma once

#include "platform/object/Component.h"

namespace platform {

/// The demo room's free-flying camera: the move axes (WASD, arrows, left stick) fly along the
/// view, Q and E sink and rise, shift is faster, the look axes (mouse with the right button
/// held, right stick) turn it; F switches the scene's fog.
class DemoFlyCamera : public Component {
 public:
  float speed = 4.0f;               ///< units per second (three times with shift)
  float lookDegreesPerUnit = 2.0f;  ///< degrees turned per unit of "Mouse X"/"Mouse Y"

  void start() override;
  void update() override;

 private:
  float pitch_ = 0.0f, yaw_ = 0.0f;
};

}  // namespace platform
