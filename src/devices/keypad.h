#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Text;
}

/// The code lock of the room: lives on the keypad prop (tagged "keypad"). A press on the prop and
/// a release anywhere open the panel; the panel's keys call `ValueEntered`. Every frame the typed
/// text is checked against `curPassword`: the right code opens the door and closes the panel,
/// four wrong characters sound the error and start again.
class keypad : public platform::Component {
 public:
  /// The keypad panel.
  platform::ObjectRef objectToEnable;
  /// The code that opens the door; the scene's keypad carries its own.
  std::string curPassword = "370";
  /// What was typed since the last clear.
  std::string input;
  /// Shows `input`.
  platform::Ref<platform::Text> displayText;
  /// A press landed on the prop: the panel opens at the next release.
  bool keypadScreen = false;

  /// One key: "Q" closes the panel, "C" clears, anything else is typed (with the key tone).
  void ValueEntered(std::string valueEntered);

  /// The code check.
  void update() override;
  /// The press on the prop and the release that opens the panel.
  void onGui() override;

 private:
  /// Longest wrong entry: at this many characters it is cleared with the error tone.
  static constexpr size_t kMaxEntry = 4;
  /// Taps farther than this (units) do not reach the prop.
  static constexpr float kReach = 100.0f;

  void checkCode();
};
