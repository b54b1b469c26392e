#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace platform

/// Footstep and jump sounds of the character model. Its animation-event operations come with the
/// footsteps issue; for now it holds its fields.
class Steps : public platform::Component {
 public:
  std::vector<std::shared_ptr<platform::AudioClip>> _ground;
  std::vector<std::shared_ptr<platform::AudioClip>> _wood;
  std::vector<std::shared_ptr<platform::AudioClip>> _water;
  /// The footstep clips; one is chosen at random per step.
  std::vector<std::shared_ptr<platform::AudioClip>> _stone;
  std::vector<std::shared_ptr<platform::AudioClip>> _metall;
  /// Plays the steps and jumps; the overlay sets its volume.
  platform::Ref<platform::AudioSource> _audio;
  std::shared_ptr<platform::AudioClip> _jumpGround;
  std::shared_ptr<platform::AudioClip> _jumpStone;
  std::shared_ptr<platform::AudioClip> _jumpWood;
  std::shared_ptr<platform::AudioClip> _jumpMetall;
  std::shared_ptr<platform::AudioClip> _jumpWater;
  std::shared_ptr<platform::AudioClip> _jumpBuff;
  /// Ground probe: radius, start height above the object, length (units).
  float _radius = 0.5f;
  float _high = 0.5f;
  float _distance = 1.0f;
  platform::ObjectRef _trail;
  platform::Ref<platform::Animator> _wings;
  bool _waterCol = false;
  platform::Ref<platform::Animator> _anim;
};
