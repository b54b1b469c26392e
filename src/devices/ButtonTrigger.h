#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

/// A floor button of the room: a trigger volume tagged "Pickup" and a cap (`_button`) that sinks
/// when pressed. Only the release that the level setup uses is here; presses and their level
/// rules come with the level-devices issue.
class ButtonTrigger : public platform::Component {
 public:
  /// Something stands on the button.
  bool _enter = false;
  /// Seconds the player has stood on it (level 21).
  float _time = 0.0f;
  /// The cap's resting local position, captured before the first frame.
  platform::Vec3 _startPos{0.0f};
  /// The cap.
  platform::ObjectRef _button;
  /// Latched as clicked until the delayed reset.
  bool _click = false;
  /// A dead body holds the button down (level 46).
  bool _enterDead = false;

  /// Release: nothing standing on it any more.
  void Exit();

  void start() override;
};
