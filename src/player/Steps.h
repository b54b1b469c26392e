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

/// Footstep and jump sounds of a character model, called by events in its run and jump clips;
/// each sounds only when a short sphere probe below the model finds ground. Every frame it turns
/// the animator's "jumpStart" into a restart of the "m_run 0" state.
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
  /// This object's animator, taken before the first frame.
  platform::Ref<platform::Animator> _anim;

  /// A footfall: a random stone step at pitch 1, if there is ground below.
  void StepSound();
  /// A take-off: the jump sound at a random pitch near 1, if there is ground below; on the
  /// player's own model it also marks the player grounded.
  void StepJump();

  void start() override;
  void update() override;

 private:
  /// The ground probe: a sphere of `_radius` swept down `_distance` from `_high` above the object.
  bool groundBelow() const;
};
