#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {
class CharacterController;
class TypeRegistry;
}  // namespace platform

class PelmoraInputs;

/// The movement controller: walks, sprints, jumps and drops the player with the character
/// controller, walking where the view looks (flattened), turning the character model toward the
/// walking direction, and measuring how far the player has fallen (`fallHeight`, which the
/// level-7 button reads). Frame step: jump and gravity, ground check, move, fall measurement.
class FirstPersonController : public platform::Component {
 public:
  /// Units per second.
  float MoveSpeed = 4.0f;
  float SprintSpeed = 6.0f;
  float RotationSpeed = 1.0f;
  /// Per second.
  float SpeedChangeRate = 10.0f;
  /// Units.
  float JumpHeight = 1.2f;
  /// Units per second squared; negative is down.
  float Gravity = -15.0f;
  /// Seconds on the ground before the next jump.
  float JumpTimeout = 0.1f;
  float FallTimeout = 0.15f;
  bool Grounded = true;
  /// The ground-check sphere's centre lies this much below the player's pivot (units).
  float GroundedOffset = -0.14f;
  float GroundedRadius = 0.5f;
  /// Layers that count as ground, one bit per layer.
  int GroundLayers = 0;
  platform::ObjectRef LensmoorCameraTarget;
  float TopClamp = 90.0f;
  float BottomClamp = -90.0f;
  /// Height at the end of the previous frame's step.
  float lastYPosition = 0.0f;
  /// Downward travel since the fall measurement last restarted; 0 or negative (units).
  float fallHeight = 0.0f;
  /// Height change of the last airborne frame, up positive (units).
  float lastYTravelDistance = 0.0f;
  platform::Ref<platform::CharacterController> _controller;
  /// Airborne, as the last jump-and-gravity step saw it.
  bool _checkJump = false;
  /// Shift of the ground-check sphere along world z (units).
  float _groundZ = 0.0f;
  platform::Vec3 _speedBoost{0.0f};

  /// Restarts the fall measurement; `fallHeight` follows 0.1 s later ("FallZero").
  void FallFalse();
  void FallZero();

  /// Units per second, up positive.
  float verticalVelocity() const { return _verticalVelocity; }
  /// Current horizontal speed, units per second.
  float speed() const { return _speed; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  // The registry reaches the private state so scripts can read it.
  friend void registerPlayerTypes(platform::TypeRegistry& types);

  void jumpAndGravity(float dt);
  void groundedCheck();
  void moveStep(float dt);
  void measureFall();

  float _lensmoorTargetPitch = 0.0f;
  float _speed = 0.0f;
  float _rotationVelocity = 0.0f;
  float _verticalVelocity = 0.0f;
  /// Gravity is applied while the vertical speed is below this, so a fall is never capped.
  float _terminalVelocity = 53.0f;
  float _jumpTimeoutDelta = 0.0f;
  float _fallTimeoutDelta = 0.0f;
  /// A landing after falling this far (units) sets the player's `_fall`.
  float deathHeight = 20.0f;
  platform::Ref<PelmoraInputs> _input;
  platform::ObjectRef _mainCamera;
  static constexpr float _threshold = 0.01f;
};
