/*
 * Sets the camera's angles afresh each frame, so tilt never accumulates: a sideways value of 0.5
 * at rotSpeed 30 gives 15 degrees while the vertical value is non-zero.
 */
#include "controls/rotateCamera.h"

#include <string>

#include "controls/Joystick.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"

using namespace platform;

void rotateCamera::update() {
  const float v = variableJoystick->Vertical();
  const float h = variableJoystick->Horizontal();
  if (v != 0 && h != 0) {
    logDebug("rotateCamera: " + std::to_string(h));
    logDebug("rotateCamera: " + std::to_string(0));
    cam->transform().setEulerAngles({h * rotSpeed, 0, 0});
  } else {
    cam->transform().setEulerAngles({0, 0, 0});
  }
}
