#pragma once

// Private to platform/physics.
#include "platform/physics/PhysicsRegistry.h"

#include <optional>
#include <vector>

namespace platform {

/// Ray casts, sphere casts and sphere overlaps over the world, filtered by layer mask, trigger
/// choice and a skip test.
class WorldQueries {
 public:
  WorldQueries(BulletWorld& bullet, const PhysicsRegistry& registry)
      : bullet_(bullet), registry_(registry) {}

  std::optional<QueryHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter) const;
  std::optional<QueryHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, const QueryFilter& filter) const;
  std::vector<ColliderId> overlapSphere(glm::vec3 center, float radius,
                                        const QueryFilter& filter) const;

  /// Whether a query with this filter may report the collider.
  bool accepts(const ColliderRecord& c, const QueryFilter& filter) const;
  QueryHit makeHit(const ColliderRecord& c, glm::vec3 point, glm::vec3 normal,
                   float distance) const;

 private:
  BulletWorld& bullet_;
  const PhysicsRegistry& registry_;
};

/// Unlimited queries still need an end point; the room is far smaller than this.
constexpr float kFarUnits = 10000.0f;

}  // namespace platform
