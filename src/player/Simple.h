#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

/// An animated figure's events: a footstep while the player walks on the ground, and the moment
/// it lies still, which stops the move input and puts the player's rig back in its living state.
class Simple : public platform::Component {
 public:
  /// Footstep clips; one is chosen at random per step.
  std::vector<std::shared_ptr<platform::AudioClip>> _steps;
  platform::Ref<platform::AudioSource> _audio;

  /// Silent while jump is held or the player is off the ground.
  void Step();
  void Dead();
};
