#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class MeshRenderer;
}

/// Shows the colour of another renderer (level 26's light, the red button's cap) on lamps placed
/// where a walking player sees them: each frame the lamps take the source's material.
class LightRepeater : public platform::Component {
 public:
  /// The renderer whose material is shown.
  platform::Ref<platform::MeshRenderer> _source;
  /// The lamps.
  std::vector<platform::Ref<platform::MeshRenderer>> _lamps;

  void update() override;
};
