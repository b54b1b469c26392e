#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class UICanvasControllerInput;
class UIVirtualButton;

/// Keyboard, mouse and game-pad buttons on the on-screen controls' path, so every level rule of
/// the bridge applies to them: the "Jump" button (space, the pad's south button) presses the
/// on-screen jump button, shift (or the pad's left stick click) holds sprint through the bridge.
/// While the right mouse button turns the view the cursor is held in the window.
class DesktopControls : public platform::Component {
 public:
  /// The on-screen jump button the jump key presses.
  platform::Ref<UIVirtualButton> jumpButton;
  /// The bridge that takes the sprint key.
  platform::Ref<UICanvasControllerInput> bridge;

  void update() override;
  void onDisable() override;

 private:
  bool sprintHeld_ = false;
  bool cursorHeld_ = false;
};
