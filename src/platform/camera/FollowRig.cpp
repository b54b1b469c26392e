/*
 * Places the camera behind its target and shortens that distance when a wall is in the way. The
 * only state carried between updates is pullIn_, the distance currently given up, and primed_,
 * which tells whether there is an earlier update to damp from.
 */
#include "platform/camera/FollowRig.h"

#include <algorithm>
#include <cmath>

namespace platform {

float dampedStep(float gap, float damping, float dt) {
  // Tested before dt, so undamped motion completes even in a step of zero length.
  if (damping <= 0.0f) return gap;
  if (dt <= 0.0f) return 0.0f;
  // Exponential decay: the remaining gap after `damping` seconds is 1 %, whatever the step rate.
  constexpr float kLogResidual = -4.6051702f;  // ln(0.01)
  // Gap 2, damping 0.5 and dt 0.25 close 1.8; a second such step closes 0.18 of the remaining 0.2,
  // 99% in all.
  return gap * (1.0f - std::exp(kLogResidual * dt / damping));
}

void FollowRig::reset() {
  pullIn_ = 0.0f;
  primed_ = false;
}

RigPose FollowRig::update(const glm::vec3& targetPosition, const glm::quat& targetRotation,
                          const FollowRigSettings& settings, float dt,
                          const RigCollision& collision) {
  const glm::quat look = glm::normalize(targetRotation);
  RigPose pose;
  pose.rotation = look * glm::angleAxis(glm::radians(settings.dutchDegrees), glm::vec3(0, 0, 1));
  pose.position = targetPosition;

  const float distance = std::max(settings.cameraDistance, 0.0f);
  if (distance <= 0.0f) {
    pullIn_ = 0.0f;
    primed_ = true;
    return pose;
  }

  const glm::vec3 back = -(look * glm::vec3(0, 0, 1));
  const float radius = std::max(settings.cameraRadius, 0.0f);
  float clear = distance;
  if (collision.sphereCast) {
    if (auto hit = collision.sphereCast(targetPosition, back, radius, distance))
      clear = std::clamp(*hit, 0.0f, distance);
  }

  // With distance 4 and a hit at 1.5, the goal is a pull-in of 2.5.
  const float goal = distance - clear;
  if (!primed_)
    pullIn_ = goal;
  else if (goal > pullIn_)
    pullIn_ += dampedStep(goal - pullIn_, settings.dampingIntoCollision, dt);
  else
    pullIn_ -= dampedStep(pullIn_ - goal, settings.dampingFromCollision, dt);
  // cameraDistance may have shrunk since the last update, leaving an old pull-in larger than the
  // whole distance.
  pullIn_ = std::clamp(pullIn_, 0.0f, distance);
  primed_ = true;

  float at = distance - pullIn_;
  if (at > clear) {
    // Past the first contact the camera is only hidden behind something, which damping allows;
    // inside geometry it may never be.
    const bool free =
        collision.sphereOverlap && !collision.sphereOverlap(targetPosition + back * at, radius);
    // Storing the goal as well makes the later way back out start from where the camera really is.
    if (!free) {
      at = clear;
      pullIn_ = goal;
    }
  }
  pose.position = targetPosition + back * at;
  return pose;
}

}  // namespace platform
