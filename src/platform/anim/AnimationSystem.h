#pragma once

#include "platform/scene/System.h"

namespace platform {

/// Advances every active and enabled clip player (Animation) and animator (Animator) once per
/// frame, at the animation stage, in component order. Their events run inside that stage.
class AnimationSystem : public System {
 public:
  void animate(Engine& engine, float dt) override;
};

}  // namespace platform
