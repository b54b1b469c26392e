#pragma once

#include "platform/object/Component.h"

namespace platform {

/// Marks the object the sound is heard from (normally the main camera). The most recently enabled
/// active listener wins; with none, the audio system follows the object tagged "MainCamera".
class AudioListener : public Component {
 public:
  void onEnable() override;
};

}  // namespace platform
