#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {
class CharacterController;
}

/// The movement controller: walks, sprints, jumps and drops the player with the character
/// controller and measures falls. Only the fall-measurement restart is here; the frame step comes
/// with the player-movement issue.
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
  /// Seconds.
  float JumpTimeout = 0.1f;
  float FallTimeout = 0.15f;
  bool Grounded = true;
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
  float lastYTravelDistance = 0.0f;
  platform::Ref<platform::CharacterController> _controller;
  bool _checkJump = false;
  /// Shift of the ground-check sphere along world z (units).
  float _groundZ = 0.0f;
  platform::Vec3 _speedBoost{0.0f};

  /// Restarts the fall measurement; `fallHeight` follows 0.1 s later ("FallZero").
  void FallFalse();
  void FallZero();
};
