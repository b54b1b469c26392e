#pragma once

#include "platform/object/Component.h"

/// The main menu. Only the play button is here yet; continue/new-game labels, the level select,
/// music and sound and the menu's level tricks come with the main-menu issue.
class Menu : public platform::Component {
 public:
  /// Bound to the play button: enters the level scene, which plays the stored level.
  void Continue();
};
