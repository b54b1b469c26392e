#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class Object;
class Rigidbody;
}  // namespace platform

class FirstPersonController;
class PelmoraInputs;
class UICanvasControllerInput;
class r_CharacterConfig;

/// The player's life in a level: placed at the start point, dying (leaving a body), coming back
/// 0.3 s later, finishing (storing progress and rebuilding the room); the zones the player walks
/// into (death, finish, spike releases, the level-18 wall, level 49's door) and the objects the
/// player taps (buttons, the door, the keypad, the coin). Lives on the player's root object beside
/// the movement controller and the character controller.
class PlayerController : public platform::Component {
 public:
  /// Played once on Core's effects source at a death.
  std::shared_ptr<platform::AudioClip> _death;
  /// The running sound.
  platform::Ref<platform::AudioSource> _sound;
  platform::Ref<platform::AudioSource> _jump;
  platform::Ref<platform::AudioSource> _runAudio;
  /// Set by Dead, cleared when control returns.
  bool _dead = false;
  /// The head that the third-person switch moves and tilts.
  platform::ObjectRef player_setup_head;
  /// A landing after a fall from the death height; set and cleared by the movement controller.
  bool _fall = false;
  platform::Ref<platform::Rigidbody> _rigidbody;
  /// The view object: pitched at each respawn; its directions are the walking directions.
  platform::ObjectRef _camera;
  platform::Ref<UICanvasControllerInput> _inputControl;
  platform::Ref<PelmoraInputs> _inputs;
  /// The spawn point of ResetPlayer (Core's own start point serves the respawn).
  platform::ObjectRef _startPoint;
  /// The character model's animator: bools "run", "jump", "jumpStart".
  platform::Ref<platform::Animator> _anim;
  platform::Ref<r_CharacterConfig> _charCfg;
  platform::Ref<FirstPersonController> _firstPerson;

  /// Respawn at Core's start point; control comes back 0.1 s later ("PlayerEnabled").
  void Reset();
  /// Hands control back: ragdoll camera off, controllers on, alive.
  void PlayerEnabled();
  /// Death: the player goes, a body stays where it fell, "Reset" follows 0.2 s later.
  void Dead();
  /// The level is done: progress stored, the room rebuilt for the next level, player respawned.
  void Finish();
  /// Puts the rig back in its living state.
  void ResetPlayer();
  void ControllerEnable();
  void AnimRun(bool run);
  void AnimJump(bool jump);

  void start() override;
  void fixedUpdate() override;
  void update() override;
  /// A zone entered the player's trigger capsule or character controller.
  void onTriggerEnter(platform::Collider& other) override;
  /// Taps: a press on the world (not on a control) more than 0.2 s after the last counted one
  /// casts a ray from the main camera.
  void onGui() override;

 private:
  void tapped(platform::Object& hit);
  void releaseSpikes(const std::vector<platform::Ref<platform::Rigidbody>>& group);

  /// Seconds since the last accepted tap.
  float _time = 0;
  /// Physics steps seen. The character controller and the trigger capsule both report a zone,
  /// in the same step: a zone acts once per step, so one finish zone finishes one level.
  uint64_t _physicsSteps = 0;
  uint64_t _zonesStep = 0;
  /// The zones that have acted in step `_zonesStep`.
  std::vector<platform::Ref<platform::Collider>> _zonesActed;
};
