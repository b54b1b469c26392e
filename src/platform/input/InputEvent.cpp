/*
 * Builds InputEvent values for the event sources. A factory starts from a default event, stamps
 * its type and fills in just the fields that type needs, so the others keep the defaults from the
 * header. The helpers at the top share the field filling between the down, move and up variants.
 * Arguments are stored as given, without checks, so a bad name or a value that is not finite is
 * still in the event when it reaches Input.
 */
#include "platform/input/InputEvent.h"

#include <utility>

namespace platform {
namespace {

// A default event has the type FocusLost, so the type is set before anything else is filled in.
InputEvent make(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}

InputEvent keyEvent(InputEventType type, Key key) {
  InputEvent e = make(type);
  e.key = key;
  return e;
}

InputEvent mouseButtonEvent(InputEventType type, MouseButton button, glm::vec2 positionPx) {
  InputEvent e = make(type);
  e.mouseButton = button;
  e.position = positionPx;
  return e;
}

// Leaves hasPosition at its default of true; a caller that passes a filler position has to clear
// it.
InputEvent fingerEvent(InputEventType type, int64_t finger, glm::vec2 positionPx,
                       int64_t touchDevice) {
  InputEvent e = make(type);
  e.finger = finger;
  e.touchDevice = touchDevice;
  e.position = positionPx;
  return e;
}

InputEvent controllerButtonEvent(InputEventType type, ControllerButton button) {
  InputEvent e = make(type);
  e.controllerButton = button;
  return e;
}

}  // namespace

InputEvent InputEvent::keyDown(Key key) { return keyEvent(InputEventType::KeyDown, key); }
InputEvent InputEvent::keyUp(Key key) { return keyEvent(InputEventType::KeyUp, key); }

InputEvent InputEvent::mouseButtonDown(MouseButton button, glm::vec2 positionPx) {
  return mouseButtonEvent(InputEventType::MouseButtonDown, button, positionPx);
}

InputEvent InputEvent::mouseButtonUp(MouseButton button, glm::vec2 positionPx) {
  return mouseButtonEvent(InputEventType::MouseButtonUp, button, positionPx);
}

InputEvent InputEvent::mouseMove(glm::vec2 positionPx) {
  InputEvent e = make(InputEventType::MouseMove);
  e.position = positionPx;
  return e;
}

InputEvent InputEvent::mouseMotion(glm::vec2 positionPx, glm::vec2 deltaPx) {
  // The flag makes the given motion count instead of the difference between positions. With a
  // locked cursor staying at (400, 300) and a motion of (5, -2), that difference would be 0 and
  // the motion lost.
  InputEvent e = mouseMove(positionPx);
  e.delta = deltaPx;
  e.hasDelta = true;
  return e;
}

InputEvent InputEvent::fingerDown(int64_t finger, glm::vec2 positionPx, int64_t touchDevice) {
  return fingerEvent(InputEventType::FingerDown, finger, positionPx, touchDevice);
}

InputEvent InputEvent::fingerMove(int64_t finger, glm::vec2 positionPx, int64_t touchDevice) {
  return fingerEvent(InputEventType::FingerMove, finger, positionPx, touchDevice);
}

InputEvent InputEvent::fingerUp(int64_t finger, int64_t touchDevice) {
  // The zero position is only a filler. Were hasPosition left true, the finger would seem to lift
  // at the bottom-left corner instead of where it last was.
  InputEvent e = fingerEvent(InputEventType::FingerUp, finger, glm::vec2(0.0f), touchDevice);
  e.hasPosition = false;
  return e;
}

InputEvent InputEvent::fingerUpAt(int64_t finger, glm::vec2 positionPx, int64_t touchDevice) {
  return fingerEvent(InputEventType::FingerUp, finger, positionPx, touchDevice);
}

InputEvent InputEvent::controllerAxisMotion(ControllerAxis axis, float value) {
  InputEvent e = make(InputEventType::ControllerAxisMotion);
  e.controllerAxis = axis;
  e.value = value;
  return e;
}

InputEvent InputEvent::controllerButtonDown(ControllerButton button) {
  return controllerButtonEvent(InputEventType::ControllerButtonDown, button);
}

InputEvent InputEvent::controllerButtonUp(ControllerButton button) {
  return controllerButtonEvent(InputEventType::ControllerButtonUp, button);
}

InputEvent InputEvent::controllerRemoved() { return make(InputEventType::ControllerRemoved); }

InputEvent InputEvent::axisHold(std::string axisName, float value) {
  InputEvent e = make(InputEventType::AxisHold);
  e.name = std::move(axisName);
  e.value = value;
  return e;
}

InputEvent InputEvent::buttonHold(std::string buttonName, bool down) {
  InputEvent e = make(InputEventType::ButtonHold);
  e.name = std::move(buttonName);
  // ButtonHold has no field of its own for down or up; it shares the float that axis events use, 1
  // for down and 0 for up.
  e.value = down ? 1.0f : 0.0f;
  return e;
}

InputEvent InputEvent::focusLost() { return make(InputEventType::FocusLost); }
InputEvent InputEvent::background() { return make(InputEventType::Background); }

}  // namespace platform
