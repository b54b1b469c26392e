#pragma once

// Private to platform/physics.
#include "platform/physics/ControllerSet.h"

#include <vector>

namespace platform {

/// One trigger pair as seen by a step; ordered by the colliders' creation order.
struct TriggerPair {
  uint64_t triggerSeq = 0;
  uint64_t otherSeq = 0;
  ColliderId trigger;
  ColliderId other;
  uint64_t triggerTag = 0;
  uint64_t otherTag = 0;

  bool operator<(const TriggerPair& o) const {
    return triggerSeq != o.triggerSeq ? triggerSeq < o.triggerSeq : otherSeq < o.otherSeq;
  }
  bool operator==(const TriggerPair& o) const {
    return triggerSeq == o.triggerSeq && otherSeq == o.otherSeq;
  }
};

/// Finds, after each step, which colliders every trigger overlaps, and turns the difference from
/// the previous step into events: all leaves, then all enters, each in pair order.
class TriggerTracker {
 public:
  std::vector<TriggerEvent> update(BulletWorld& bullet, const PhysicsRegistry& registry,
                                   const ControllerSet& controllers);

  /// The colliders paired with `id` as of the last update, in pair order.
  std::vector<ColliderId> partners(ColliderId id) const;

  /// Events between two sorted pair lists.
  static std::vector<TriggerEvent> diff(const std::vector<TriggerPair>& before,
                                        const std::vector<TriggerPair>& now);

 private:
  std::vector<TriggerPair> previous_;
  std::vector<TriggerPair> current_;
};

/// Whether a trigger and another collider can make events at all (layers, ownership, rule that
/// one side has a body or is a controller). `other` may be a trigger too.
bool mayPair(const PhysicsRegistry& registry, const ColliderRecord& trigger,
             const ColliderRecord& other);

}  // namespace platform
