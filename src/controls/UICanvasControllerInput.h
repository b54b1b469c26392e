#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

class PelmoraInputs;

/// The bridge from the on-screen controls (and the keyboard or game-pad axes) to the player's
/// input state. The controls' output events are bound to its operations, which apply the control
/// rules of levels 19 (every move and jump a second late), 26 (moving or jumping on red kills)
/// and 41 (no moving or jumping unless the settings panel is open). Sits on the overlay object.
class UICanvasControllerInput : public platform::Component {
 public:
  /// One-shot request: feed a zero move at the start of the next frame.
  bool sprintCheck = false;
  /// The player's input state.
  platform::Ref<PelmoraInputs> pelmoraInputs;

  /// Move input (x right, y forward) under the level rules.
  void VirtualMoveInput(platform::Vec2 virtualMoveDirection);
  /// Look input, at once.
  void VirtualLookInput(platform::Vec2 virtualLookDirection);
  /// Jump pressed (true) or released (false), under the level rules.
  void VirtualJumpInput(bool virtualJumpState);
  /// Sprint held, at once.
  void VirtualSprintInput(bool virtualSprintState);

  /// Feeds the hardware axes "Horizontal" and "Vertical" while they are deflected, and (0, 0)
  /// once when both come back to 0, so a released key stops the player; each axis is negated
  /// while the on-screen stick's inversion flag for it is set.
  void update() override;

 private:
  /// Level 19's late inputs; `setup` is Core's setup count when the input was given, and an
  /// input from before a later setup is dropped.
  platform::Routine MovePing(platform::Vec2 move, int setup);
  platform::Routine JumpPing(bool jump, int setup);

  /// An axis was deflected in an earlier frame and has not been fed back to rest yet.
  bool axesDeflected_ = false;
};
