#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class Joystick;

/// Tilts a camera about its x axis by a stick's sideways deflection, only while both axes read.
class rotateCamera : public platform::Component {
 public:
  platform::ObjectRef cam;
  platform::Ref<Joystick> variableJoystick;
  /// Degrees per unit of deflection.
  float rotSpeed = 30;

  void update() override;
};
