#include "controls/DesktopControls.h"

#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualButton.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

using namespace platform;

void DesktopControls::update() {
  Input& input = *engine().system<Input>();
  if (input.buttonPressed(InputButton::Jump)) jumpButton->JumpBtn();
  if (input.buttonReleased(InputButton::Jump)) jumpButton->JumpFalseInvoke();

  const bool sprint = input.keyHeld(Key::LeftShift) || input.keyHeld(Key::RightShift) ||
                      input.controllerButtonHeld(ControllerButton::LeftStick);
  if (sprint != sprintHeld_) {
    sprintHeld_ = sprint;
    bridge->VirtualSprintInput(sprint);
  }

  // Mouse look reads motion, which stops at the window's edge unless the cursor is held.
  const bool look = input.mouseButtonHeld(MouseButton::Right);
  if (look != cursorHeld_) {
    cursorHeld_ = look;
    input.setCursorLocked(look);
  }
}

void DesktopControls::onDisable() {
  // A scene load or a switched-off overlay must not leave the cursor captured.
  if (!cursorHeld_) return;
  cursorHeld_ = false;
  if (Input* input = engine().system<Input>()) input->setCursorLocked(false);
}
