#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

class FirstPersonController;
class Steps;

/// The player's current input: move and look vectors, jump and sprint. The on-screen controls
/// write it (through the controller bridge), the movement controller reads it. Each physics step
/// it drives the character model's "run" and "jump" flags; the jump input follows the rules of
/// levels 14 (two jumps from the button) and 22 (always jumping).
class PelmoraInputs : public platform::Component {
 public:
  /// x right, y forward, each -1..1.
  platform::Vec2 move{0.0f};
  platform::Vec2 look{0.0f};
  bool jump = false;
  bool sprint = false;
  /// The movement controller scales its speed by the length of `move`.
  bool analogMovement = false;
  bool cursorLocked = true;
  bool cursorInputForLook = true;
  platform::Ref<FirstPersonController> _player;
  platform::Ref<Steps> _steps;
  /// Seconds since the last jump animation started.
  float _time = 0;

  void MoveInput(platform::Vec2 newMoveDirection);
  void LookInput(platform::Vec2 newLookDirection);
  /// Sets `jump`; on level 14 every call counts in Core's `_count` and from the fifth on the
  /// jump stays off.
  void JumpInput(bool newJumpState);
  void SprintInput(bool newSprintState);

  void update() override;
  void fixedUpdate() override;
};
