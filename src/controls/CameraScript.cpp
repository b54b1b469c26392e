#include "controls/CameraScript.h"

#include "controls/FloatingJoysticks.h"
#include "platform/object/Object.h"

using namespace platform;

void CameraScript::start() {
  // The game's loop already runs at 60 frames a second and offers no frame-rate setting.
  speed = 3;
  variableJoystick->axisOptions = int(AxisOptions::Both);
}

void CameraScript::fixedUpdate() {
  const float v = variableJoystick->Vertical();
  const float h = variableJoystick->Horizontal();
  if (v == 0 && h == 0) return;
  xValue -= v * speed;
  yValue += h * speed;
  cam->transform().setEulerAngles({xValue, yValue, 0});
}
