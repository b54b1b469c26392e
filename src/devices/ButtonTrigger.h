#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

/// A floor button of the room: a trigger volume tagged "Pickup" and a cap (`_button`) that sinks
/// when pressed. Presses come from the trigger volume (the player, dead bodies, loose "Zone" and
/// "death" props) and from taps (`Click`, `ClickNoOpen`); each level's rule is an exact test of
/// the level number.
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

  /// A press that opens the door (on level 8 it closes the door the setup opened).
  void Click();
  /// A press that only counts (levels 33, 34 and 46 count it in Core's `_count` for 0.2 s).
  void ClickNoOpen();
  /// Delayed "BtnReset": lets the cap up after a press unless something stands on it.
  void BtnReset();
  /// Delayed "CountMinus".
  void CountMinus();
  /// Release: nothing standing on it any more.
  void Exit();

  void start() override;
  /// The level-21 hold timer.
  void update() override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  /// Delay of the delayed "BtnReset" and "CountMinus" after a press (s).
  static constexpr float kResetDelay = 0.2f;

  /// What a press by the player does on the current level.
  void playerPress();
  /// Level 44: only the order "1", "2", "RedButton" opens the door.
  void sequencePress();
  /// Click sound and the cap 0.04 down from wherever it is.
  void pressFeedback();
  void sinkCap();
};
