#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

/// The card that shows the controls (keys, mouse, touch): open at the first start of a level
/// until the player closes it, which is stored under "ControlsSeen"; the settings panel opens it
/// again.
class ControlsCard : public platform::Component {
 public:
  platform::ObjectRef _card;

  void start() override;
  /// Opens the card (the settings panel's "Controls").
  void Show();
  /// Closes it and remembers that it was seen.
  void Close();
  /// Puts it away for another panel (the hint) without remembering it: the next start shows it.
  void Hide();
};
