#include "player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
constexpr float kFallFalseDelay = 0.01f;
constexpr float kFallZeroDelay = 0.1f;
/// Keeps a grounded player pressed to the ground (units per second).
constexpr float kGroundStick = -2.0f;
/// Within this of the target (units per second) the speed snaps to it.
constexpr float kSpeedTolerance = 0.1f;
/// The model turns toward the walking direction by this factor per second.
constexpr float kTurnRate = 10.0f;

Vec3 flattened(Vec3 v) { return normalizedOrZero({v.x, 0.0f, v.z}); }

/// To 3 decimals; rint rounds halves to the even neighbour in the default rounding mode.
float roundTo3Decimals(float v) { return std::rint(v * 1000.0f) / 1000.0f; }

/// Normalised linear interpolation along the shorter arc.
Quat nlerp(Quat from, Quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                             from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}
}  // namespace

void FirstPersonController::awake() {
  if (!_mainCamera) _mainCamera = engine().findWithTag(tags::kMainCamera);
}

void FirstPersonController::start() {
  _controller = getComponent<CharacterController>();
  _input = getComponent<PelmoraInputs>();
  _jumpTimeoutDelta = JumpTimeout;
  _fallTimeoutDelta = FallTimeout;
}

void FirstPersonController::update() {
  const float dt = engine().time().deltaTime();
  // The jump sees the ground check of the previous frame.
  jumpAndGravity(dt);
  groundedCheck();
  moveStep(dt);
  measureFall();
}

void FirstPersonController::jumpAndGravity(float dt) {
  if (Grounded) {
    _checkJump = false;
    _fallTimeoutDelta = FallTimeout;
    if (_verticalVelocity < 0.0f) _verticalVelocity = kGroundStick;
    if (_input->jump && _jumpTimeoutDelta <= 0.0f) _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
    if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
  } else {
    // The jump input stays as it is: a held jump jumps again after the next landing.
    _checkJump = true;
    _jumpTimeoutDelta = JumpTimeout;
    if (_fallTimeoutDelta >= 0.0f) _fallTimeoutDelta -= dt;
  }
  // Gravity is negative and the test is against a positive bound: a fall keeps accelerating.
  if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void FirstPersonController::groundedCheck() {
  const Vec3 p = transform().position();
  const Vec3 centre{p.x, p.y - GroundedOffset, p.z - _groundZ};
  Grounded = engine().system<PhysicsSystem>()->checkSphere(centre, GroundedRadius, uint32_t(GroundLayers),
                                                           TriggerQuery::Ignore);
}

void FirstPersonController::moveStep(float dt) {
  const PelmoraInputs& in = *_input;
  const bool still = isZero(in.move);
  const float target = still ? 0.0f : (in.sprint ? SprintSpeed : MoveSpeed);
  const Vec3 velocity = _controller->velocity();
  const float current = glm::length(Vec3(velocity.x, 0.0f, velocity.z));
  const float magnitude = in.analogMovement ? glm::length(in.move) : 1.0f;
  if (current < target - kSpeedTolerance || current > target + kSpeedTolerance) {
    const float t = std::clamp(dt * SpeedChangeRate, 0.0f, 1.0f);
    _speed = roundTo3Decimals(current + (target * magnitude - current) * t);
  } else {
    _speed = target;
  }

  Vec3 direction(0.0f);
  if (!still) {
    PlayerController& player = *Core::I->_playerControl;
    const Transform& view = player._camera->transform();
    direction = flattened(view.forward()) * in.move.y + flattened(view.right()) * in.move.x;
    Transform& model = player._anim->transform();
    if (glm::length(direction) > 1e-5f) {
      const Quat facing = glm::quatLookAtLH(glm::normalize(direction), kUp);
      model.setRotation(nlerp(model.rotation(), facing, std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
    }
  }
  // Disabled, the controller still turns the model and keeps its speeds, but stays put.
  if (!_controller->enabled()) return;
  _controller->move(normalizedOrZero(direction) * (_speed * dt) + Vec3(0.0f, _verticalVelocity * dt, 0.0f));
}

void FirstPersonController::measureFall() {
  const float height = transform().position().y;
  if (Grounded) {
    // Only recorded: landing from any height does no harm.
    if (fallHeight <= -deathHeight) Core::I->_playerControl->_fall = true;
    invoke(calls::kFallFalse, kFallFalseDelay);
  } else {
    lastYTravelDistance = height - lastYPosition;
    fallHeight += std::min(lastYTravelDistance, 0.0f);
  }
  lastYPosition = height;
}

void FirstPersonController::FallFalse() {
  lastYPosition = 0.0f;
  lastYTravelDistance = 0.0f;
  invoke(calls::kFallZero, kFallZeroDelay);
  Core::I->_playerControl->_fall = false;
}

void FirstPersonController::FallZero() { fallHeight = 0.0f; }
