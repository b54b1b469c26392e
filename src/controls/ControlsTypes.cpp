/*
 * Binds the members of the control components to string names: each chain starts with a
 * component's type name and adds its fields and operations. The compiler checks the member
 * pointers but not the strings beside them, so renaming a member leaves its string as it was.
 * Bases are registered ahead of the types that name them, and shared statics such as the look
 * sensitivity have no entry.
 */
#include "controls/ControlsTypes.h"

#include "controls/ButtonPointer.h"
#include "controls/CameraScript.h"
#include "controls/DesktopControls.h"
#include "controls/FloatingJoysticks.h"
#include "controls/FloatingStickOption.h"
#include "controls/FpsCamera.h"
#include "controls/FreelookCamera.h"
#include "controls/GravityGunGrab.h"
#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualButton.h"
#include "controls/UIVirtualButtonGravityGun.h"
#include "controls/UIVirtualJoystick.h"
#include "controls/UIVirtualTouchZone.h"
#include "controls/rotateCamera.h"
#include "controls/sliderZoom.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/PelmoraInputs.h"

using platform::TypeRegistry;

void registerControlsTypes(TypeRegistry& types) {
  // CameraScript::start overwrites axisOptions on the stick it uses, so a value given to that
  // stick does not last. The floating kinds need background set, as their start, press and release
  // all use it.
  types.add<Joystick>("Joystick")
      .field("handleRange", &Joystick::handleRange)
      .field("deadZone", &Joystick::deadZone)
      .field("axisOptions", &Joystick::axisOptions)
      .field("snapX", &Joystick::snapX)
      .field("snapY", &Joystick::snapY)
      .field("background", &Joystick::background)
      .field("handle", &Joystick::handle)
      .field("baseRect", &Joystick::baseRect)
      .field("canvas", &Joystick::canvas)
      .field("cam", &Joystick::cam)
      .field("input", &Joystick::input);
  types.add<FixedJoystick>("FixedJoystick").base<Joystick>();
  types.add<FloatingJoystick2>("FloatingJoystick2").base<Joystick>();
  // Names FloatingJoystick2 and not Joystick as its base, matching the C++ inheritance, so the
  // chain is described one link at a time.
  types.add<FloatingJoystick>("FloatingJoystick").base<FloatingJoystick2>();
  types.add<UIVirtualButtonGravityGun>("UIVirtualButtonGravityGun")
      .field("buttonStateOutputEvent", &UIVirtualButtonGravityGun::buttonStateOutputEvent)
      .field("buttonClickOutputEvent", &UIVirtualButtonGravityGun::buttonClickOutputEvent)
      .field("Shoot", &UIVirtualButtonGravityGun::Shoot)
      .field("Attract", &UIVirtualButtonGravityGun::Attract)
      .field("_enable", &UIVirtualButtonGravityGun::_enable)
      .field("_btn", &UIVirtualButtonGravityGun::_btn)
      .field("_time", &UIVirtualButtonGravityGun::_time)
      .field("_attract", &UIVirtualButtonGravityGun::_attract)
      .op("Gun", &UIVirtualButtonGravityGun::Gun);
  // The static speed is left out; start sets it to 3 for all instances. Both references need a
  // target: variableJoystick from start on, cam from the first physics step with the stick off
  // centre.
  types.add<CameraScript>("CameraScript")
      .field("variableJoystick", &CameraScript::variableJoystick)
      .field("cam", &CameraScript::cam);
  types.add<sliderZoom>("sliderZoom").field("zoomAMT", &sliderZoom::zoomAMT).op("sliderZoomInOut", &sliderZoom::sliderZoomInOut);
  types.add<FreelookCamera>("FreelookCamera")
      .field("Speed", &FreelookCamera::Speed)
      .field("EnableBoostSpeed", &FreelookCamera::EnableBoostSpeed)
      .field("BoostSpeed", &FreelookCamera::BoostSpeed)
      .field("BoostKey", &FreelookCamera::BoostKey)
      .field("IsEnabled", &FreelookCamera::IsEnabled)
      .field("LockCursor", &FreelookCamera::LockCursor)
      .field("ToggleKey", &FreelookCamera::ToggleKey)
      .op("EnableNoClip", &FreelookCamera::EnableNoClip)
      .op("DisableNoClip", &FreelookCamera::DisableNoClip);
  // All three references must be set, because start applies the stored choice at once and writes
  // through each of them. The private apply has no entry; calling it alone would change the screen
  // without storing the choice.
  types.add<FloatingStickOption>("FloatingStickOption")
      .field("_stick", &FloatingStickOption::_stick)
      .field("_zone", &FloatingStickOption::_zone)
      .field("_label", &FloatingStickOption::_label)
      .op("Toggle", &FloatingStickOption::Toggle);
  // Should name the same stick as the option above, or the switch would set floating on one stick
  // while the zone drives another.
  types.add<StickZone>("StickZone").field("_stick", &StickZone::_stick);
  types.add<GravityGunGrab>("GravityGunGrab")
      .field("cam", &GravityGunGrab::cam)
      .field("holdDistance", &GravityGunGrab::holdDistance)
      .field("reach", &GravityGunGrab::reach)
      .field("shootSpeed", &GravityGunGrab::shootSpeed)
      .op("SetAttract", &GravityGunGrab::SetAttract)
      .op("Shoot", &GravityGunGrab::Shoot);
  types.add<rotateCamera>("rotateCamera")
      .field("cam", &rotateCamera::cam)
      .field("variableJoystick", &rotateCamera::variableJoystick)
      .field("rotSpeed", &rotateCamera::rotSpeed);
  // A value given to floating holds only until a FloatingStickOption pointing at this stick starts
  // and replaces it with the stored choice.
  types.add<UIVirtualJoystick>("UIVirtualJoystick")
      .field("containerRect", &UIVirtualJoystick::containerRect)
      .field("handleRect", &UIVirtualJoystick::handleRect)
      .field("joystickRange", &UIVirtualJoystick::joystickRange)
      .field("magnitudeMultiplier", &UIVirtualJoystick::magnitudeMultiplier)
      .field("invertXOutputValue", &UIVirtualJoystick::invertXOutputValue)
      .field("invertYOutputValue", &UIVirtualJoystick::invertYOutputValue)
      .field("_joystick", &UIVirtualJoystick::_joystick)
      .field("_move", &UIVirtualJoystick::_move)
      .field("floating", &UIVirtualJoystick::floating)
      .field("joystickOutputEvent", &UIVirtualJoystick::joystickOutputEvent);
  // DesktopControls calls JumpBtn and JumpFalseInvoke directly on a jump press and release, so a
  // change to either reaches keyboard and pad too.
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
  // Sets only the starting look area, which a press on another ButtonPointer replaces. It must be
  // set beforehand, since update can read it before any press.
  types.add<FpsCamera>("FpsCamera").field("fixedtouch", &FpsCamera::fixedtouch);
  // The component rewrites both fields itself: update zeroes touchDist in every frame without a
  // press, so a value set from outside does not last.
  types.add<ButtonPointer>("ButtonPointer")
      .field("touchDist", &ButtonPointer::touchDist)
      .field("pressed", &ButtonPointer::pressed)
      .op("Clear", &ButtonPointer::Clear);
  // DesktopControls calls VirtualSprintInput only when the held state changes: shift held for 100
  // frames gives one call with true, then one with false.
  types.add<UICanvasControllerInput>("UICanvasControllerInput")
      .field("sprintCheck", &UICanvasControllerInput::sprintCheck)
      .field("pelmoraInputs", &UICanvasControllerInput::pelmoraInputs)
      .op("VirtualMoveInput", &UICanvasControllerInput::VirtualMoveInput)
      .op("VirtualLookInput", &UICanvasControllerInput::VirtualLookInput)
      .op("VirtualJumpInput", &UICanvasControllerInput::VirtualJumpInput)
      .op("VirtualSprintInput", &UICanvasControllerInput::VirtualSprintInput);
  // Both references must be set: jumpButton serves jump presses and releases, bridge serves sprint
  // changes. Sprint counts as released at first, so a key already down at the first update is sent
  // on.
  types.add<DesktopControls>("DesktopControls")
      .field("jumpButton", &DesktopControls::jumpButton)
      .field("bridge", &DesktopControls::bridge);
}
