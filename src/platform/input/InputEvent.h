#pragma once

#include "platform/input/Key.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace platform {

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

/// Game-pad axes as the engine reads them: sticks -1..1 with +x right and +y up (SDL's y grows
/// downward; the translator flips it), triggers 0..1.
enum class ControllerAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Game-pad buttons by position: South is the lower face button.
enum class ControllerButton : uint8_t {
  South, East, West, North,
  Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};

enum class InputEventType : uint8_t {
  KeyDown, KeyUp,
  MouseButtonDown, MouseButtonUp, MouseMove,
  FingerDown, FingerMove, FingerUp,
  ControllerAxisMotion, ControllerButtonDown, ControllerButtonUp, ControllerRemoved,
  AxisHold, ButtonHold,
  FocusLost, Background,
};

/// One input event in the engine's own terms, with no SDL in it. The SDL translator, the
/// automation console and tests all feed Input through these, so a recorded list of them replays
/// exactly. Positions are window pixels, origin bottom-left, y up.
struct InputEvent {
  InputEventType type = InputEventType::FocusLost;
  Key key = Key::Unknown;
  MouseButton mouseButton = MouseButton::Left;
  ControllerAxis controllerAxis = ControllerAxis::LeftX;
  ControllerButton controllerButton = ControllerButton::South;
  /// Pointer position (px). For FingerUp only used when hasPosition.
  glm::vec2 position{0.0f};
  /// Mouse motion (px, y up). For MouseMove only used when hasDelta, else taken from the last
  /// mouse position.
  glm::vec2 delta{0.0f};
  bool hasPosition = true;
  bool hasDelta = false;
  /// A finger is known by its device and its id on that device; any values that stay unique
  /// while the finger is down will do.
  int64_t touchDevice = 0;
  int64_t finger = 0;
  /// Axis value (ControllerAxisMotion, AxisHold) or 1/0 for ButtonHold down/up.
  float value = 0.0f;
  /// Named axis or button (AxisHold, ButtonHold).
  std::string name;

  static InputEvent keyDown(Key key);
  static InputEvent keyUp(Key key);
  static InputEvent mouseButtonDown(MouseButton button, glm::vec2 positionPx);
  static InputEvent mouseButtonUp(MouseButton button, glm::vec2 positionPx);
  /// The mouse moved to positionPx; the motion is the difference from the last position.
  static InputEvent mouseMove(glm::vec2 positionPx);
  /// The mouse moved by deltaPx (y up) and is now at positionPx; with a locked cursor the
  /// position stays while the motion is reported.
  static InputEvent mouseMotion(glm::vec2 positionPx, glm::vec2 deltaPx);
  static InputEvent fingerDown(int64_t finger, glm::vec2 positionPx, int64_t touchDevice = 0);
  static InputEvent fingerMove(int64_t finger, glm::vec2 positionPx, int64_t touchDevice = 0);
  /// The finger lifted where it last was.
  static InputEvent fingerUp(int64_t finger, int64_t touchDevice = 0);
  static InputEvent fingerUpAt(int64_t finger, glm::vec2 positionPx, int64_t touchDevice = 0);
  static InputEvent controllerAxisMotion(ControllerAxis axis, float value);
  static InputEvent controllerButtonDown(ControllerButton button);
  static InputEvent controllerButtonUp(ControllerButton button);
  /// The game pad went away: its sticks read 0 and its buttons are released.
  static InputEvent controllerRemoved();
  /// Holds a named axis ("Horizontal", "Vertical", "Mouse X", "Mouse Y") at value until the next
  /// hold of the same axis; 0 lets go.
  static InputEvent axisHold(std::string axisName, float value);
  /// Holds a named button ("LeftTrigger", "RightTrigger", "Jump") down or lets it go.
  static InputEvent buttonHold(std::string buttonName, bool down);
  /// The window lost focus: every finger, key and button still down is released.
  static InputEvent focusLost();
  /// The app goes to the background: released as on focus loss.
  static InputEvent background();
};

}  // namespace platform
