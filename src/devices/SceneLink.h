#pragma once

#include <string>

#include "platform/object/Component.h"

/// A control's way to another scene of the list: the menu's Extras entries, a scene's Back.
class SceneLink : public platform::Component {
 public:
  /// A scene name of the scene list.
  std::string scene;

  /// Loads `scene` at the end of the frame.
  void Load();
};
