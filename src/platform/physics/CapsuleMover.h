#pragma once

// Private to platform/physics.
#include "platform/physics/ControllerSet.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

/// Collide-and-slide for controller capsules on Bullet's convex sweeps: lift by the step offset,
/// slide along the way, settle down again; walls and steep slopes stop the climb.
class CapsuleMover {
 public:
  CapsuleMover(BulletWorld& bullet, const PhysicsRegistry& registry)
      : bullet_(bullet), registry_(registry) {}

  /// Moves one controller; contacts are handed to `onHit` after the capsule has come to rest,
  /// so a handler may change the world (even remove this controller) without harm.
  MoveResult move(ControllerRecord& r, glm::vec3 motion, float frameSeconds,
                  const std::function<void(const ControllerContact&)>& onHit);

  /// Pushes a capsule centre out of whatever solid it overlaps (something moved into it).
  glm::vec3 depenetrate(const ControllerRecord& r, glm::vec3 centre) const;

 private:
  struct Hit {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
    const ColliderRecord* collider = nullptr;
  };
  enum class Pass { Side, Vertical };

  struct MoveState;

  /// Closest obstacle from `from` to `to`; triggers met before `travelled` (a fraction of the
  /// way) are noted as crossed.
  Hit sweep(ControllerRecord& r, glm::vec3 from, glm::vec3 to, float travelled) const;
  void slide(MoveState& s, glm::vec3 motion, Pass pass, int iterations);
  void note(MoveState& s, const Hit& hit);
  /// Normal of the surface just past a touch point, seen from above (edge or slope?).
  std::optional<glm::vec3> surfaceBehind(const ControllerRecord& r, const Hit& hit,
                                         glm::vec3 centre) const;

  BulletWorld& bullet_;
  const PhysicsRegistry& registry_;
};

}  // namespace platform
