#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

class FirstPersonController;
class Steps;

/// The player's current input: move and look vectors, jump and sprint. Its physics step and the
/// level rules of the jump input come with the player-movement issue; for now it holds the state.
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
};
