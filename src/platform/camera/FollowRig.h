#pragma once

#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// World queries the follow rig needs. The caller decides what they see (the physics module
/// leaves out the player and trigger volumes).
struct RigCollision {
  /// Sweeps a sphere of `radius` from `origin` along the unit `direction` for at most
  /// `maxDistance` units; returns the distance it travels before first touching geometry, or
  /// nothing when the way is clear. Unset: nothing is ever hit.
  std::function<std::optional<float>(const glm::vec3& origin, const glm::vec3& direction,
                                     float radius, float maxDistance)>
      sphereCast;
  /// True when a sphere at `centre` overlaps geometry. Unset: the camera is always held in
  /// front of the first hit (damping into collision then has no visible effect).
  std::function<bool(const glm::vec3& centre, float radius)> sphereOverlap;
};

/// Tuning of a third-person follow with a lens roll.
struct FollowRigSettings {
  float cameraDistance = 0.0f;        ///< units behind the target along its forward; 0 = first person
  float dampingIntoCollision = 0.0f;  ///< seconds to make ~99% of a pull-in (0 = at once)
  float dampingFromCollision = 0.0f;  ///< seconds to make ~99% of the return (0 = at once)
  float cameraRadius = 0.2f;          ///< radius kept clear of walls (units)
  float dutchDegrees = 0.0f;          ///< roll of the view about its viewing axis (degrees)
};

/// A camera placement: world position and rotation.
struct RigPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

/// Places a camera at a follow target, pulled in front of walls, with damped transitions.
/// Keeps only the current pull-in between updates; pure maths with injected world queries.
class FollowRig {
 public:
  /// One update, `dt` seconds after the previous one. The camera sits `cameraDistance` behind
  /// the target along the target's forward axis and looks where the target looks, rolled by the
  /// dutch angle. A sphere cast from the target finds walls in between: the camera moves in
  /// towards the target (damped by dampingIntoCollision) and back out once clear (damped by
  /// dampingFromCollision), but never overlaps geometry. The first update after construction or
  /// reset() snaps without damping.
  RigPose update(const glm::vec3& targetPosition, const glm::quat& targetRotation,
                 const FollowRigSettings& settings, float dt, const RigCollision& collision);

  /// Forgets the damped state: the next update snaps (after a teleport or a scene load).
  void reset();

  /// How far the camera is currently pulled in from the full distance (units).
  float pullIn() const { return pullIn_; }

 private:
  float pullIn_ = 0.0f;
  bool primed_ = false;
};

/// The part of `gap` closed in `dt` seconds by a damping that closes ~99% in `damping` seconds;
/// the whole gap when damping <= 0. The same total over any split of the time into steps.
float dampedStep(float gap, float damping, float dt);

}  // namespace platform
