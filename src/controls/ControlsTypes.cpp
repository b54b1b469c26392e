#include "controls/ControlsTypes.h"

#include "controls/ButtonPointer.h"
#include "controls/DesktopControls.h"
#include "controls/FpsCamera.h"
#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualButton.h"
#include "controls/UIVirtualJoystick.h"
#include "controls/UIVirtualTouchZone.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/PelmoraInputs.h"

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
  types.add<UIVirtualButton>("UIVirtualButton")
      .field("buttonStateOutputEvent", &UIVirtualButton::buttonStateOutputEvent)
      .field("buttonClickOutputEvent", &UIVirtualButton::buttonClickOutputEvent)
      .field("_btn", &UIVirtualButton::_btn)
      .op("JumpBtn", &UIVirtualButton::JumpBtn)
      .op("JumpFalseInvoke", &UIVirtualButton::JumpFalseInvoke)
      .op("JumpFalse", &UIVirtualButton::JumpFalse);
  types.add<UIVirtualTouchZone>("UIVirtualTouchZone")
      .field("containerRect", &UIVirtualTouchZone::containerRect)
      .field("handleRect", &UIVirtualTouchZone::handleRect)
      .field("magnitudeMultiplier", &UIVirtualTouchZone::magnitudeMultiplier)
      .field("invertXOutputValue", &UIVirtualTouchZone::invertXOutputValue)
      .field("invertYOutputValue", &UIVirtualTouchZone::invertYOutputValue)
      .field("touchZoneOutputEvent", &UIVirtualTouchZone::touchZoneOutputEvent)
      .field("_handle", &UIVirtualTouchZone::_handle);
  types.add<FpsCamera>("FpsCamera").field("fixedtouch", &FpsCamera::fixedtouch);
  types.add<ButtonPointer>("ButtonPointer")
      .field("touchDist", &ButtonPointer::touchDist)
      .field("pressed", &ButtonPointer::pressed)
      .op("Clear", &ButtonPointer::Clear);
  types.add<UICanvasControllerInput>("UICanvasControllerInput")
      .field("sprintCheck", &UICanvasControllerInput::sprintCheck)
      .field("pelmoraInputs", &UICanvasControllerInput::pelmoraInputs)
      .op("VirtualMoveInput", &UICanvasControllerInput::VirtualMoveInput)
      .op("VirtualLookInput", &UICanvasControllerInput::VirtualLookInput)
      .op("VirtualJumpInput", &UICanvasControllerInput::VirtualJumpInput)
      .op("VirtualSprintInput", &UICanvasControllerInput::VirtualSprintInput);
  types.add<DesktopControls>("DesktopControls")
      .field("jumpButton", &DesktopControls::jumpButton)
      .field("bridge", &DesktopControls::bridge);
}
