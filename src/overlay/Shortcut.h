#pragma once

#include <optional>
#include <string>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/object/Component.h"

namespace platform {
class Input;
}

/// A key and a game-pad button that click the on-screen button on the same object, so a desktop
/// or pad player reaches the very operation a finger does. Its ShortcutKeys decides which of
/// the shortcuts sharing a key acts.
class Shortcut : public platform::Component {
 public:
  /// A key name as scripts write it ("escape", "h", "return"); empty for none.
  std::string key;
  /// A game-pad button name ("start", "south"); empty for none.
  std::string padButton;
  /// Of the shortcuts of one key that a finger could click now, the highest order acts (a
  /// panel's close button above the button that opens it).
  int order = 0;

  /// Reads the names; an unknown one is logged with the object's path and ignored.
  void awake() override;
  /// The key or pad button went down this frame.
  bool triggered(const platform::Input& input) const;
  /// The same key and pad button as `other`.
  bool sameTrigger(const Shortcut& other) const;

 private:
  std::optional<platform::Key> key_;
  std::optional<platform::ControllerButton> pad_;
};

/// On a canvas: each frame with a key or pad button press, for each key that went down, clicks the button of the one Shortcut
/// below it that acts (active, interactable, not covered, of the highest order).
class ShortcutKeys : public platform::Component {
 public:
  void update() override;
};
