#include "controls/ControlsTypes.h"

#include "controls/ButtonPointer.h"
#include "controls/FpsCamera.h"
#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualJoystick.h"
#include "platform/scene/TypeRegistry.h"

using platform::TypeRegistry;

void registerControlsTypes(TypeRegistry& types) {
  types.add<UIVirtualJoystick>("UIVirtualJoystick")
      .field("containerRect", &UIVirtualJoystick::containerRect)
      .field("handleRect", &UIVirtualJoystick::handleRect)
      .field("joystickRange", &UIVirtualJoystick::joystickRange)
      .field("magnitudeMultiplier", &UIVirtualJoystick::magnitudeMultiplier)
      .field("invertXOutputValue", &UIVirtualJoystick::invertXOutputValue)
      .field("invertYOutputValue", &UIVirtualJoystick::invertYOutputValue)
      .field("_joystick", &UIVirtualJoystick::_joystick)
      .field("_move", &UIVirtualJoystick::_move)
      .field("joystickOutputEvent", &UIVirtualJoystick::joystickOutputEvent);
  types.add<FpsCamera>("FpsCamera").field("fixedtouch", &FpsCamera::fixedtouch);
  types.add<ButtonPointer>("ButtonPointer")
      .field("touchDist", &ButtonPointer::touchDist)
      .field("pressed", &ButtonPointer::pressed);
  types.add<UICanvasControllerInput>("UICanvasControllerInput")
      .field("sprintCheck", &UICanvasControllerInput::sprintCheck)
      .field("pelmoraInputs", &UICanvasControllerInput::pelmoraInputs);
}
