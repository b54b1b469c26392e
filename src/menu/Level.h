#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// A level-select button: its caption is the level's number.
class Level : public platform::Component {
 public:
  /// The caption, "1" to "52".
  platform::Ref<platform::Text> _level;
  platform::Ref<platform::Button> _btn;

  /// Stores the caption's level as "CurrentLevel" ("Level" stays) and enters the level scene.
  /// A caption that is no decimal number fails before anything is stored.
  void Load();
};
