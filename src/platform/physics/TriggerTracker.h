#pragma once

// Private to platform/physics.
#include "platform/physics/ControllerSet.h"

#include <unordered_map>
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
  /// One side of a trigger test as it was when tested: which record, which build of its shape,
  /// and Bullet's count of writes to its transform and shape.
  struct Side {
    uint64_t seq = 0;
    uint32_t geometry = 0;
    int revision = 0;
    int layer = 0;
    bool moving = false;
    bool operator==(const Side&) const = default;
  };
  /// A trigger's whole answer: it holds while the trigger and every candidate its bounds met
  /// are as they were.
  struct Memo {
    Side self;
    uint32_t layers = 0;
    std::vector<std::pair<const btCollisionObject*, Side>> candidates;
    std::vector<TriggerPair> pairs;
    uint64_t step = 0;
  };
  /// What a trigger test found (the touching compound children, for a body).
  struct Touching {
    Side trigger, other;
    bool any = false;
    std::vector<int> children;
    uint64_t step = 0;
  };
  struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
      return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };
  /// The test of a trigger against one candidate, or last step's answer when neither side has
  /// moved, woken, or had its transform or shape written since.
  const Touching& touching(btCollisionWorld& world, const Side& self, const ColliderRecord& trigger,
                           const btCollisionObject* found, const Side& other);
  static Side sideOf(const btCollisionObject* object, const PhysicsRegistry& registry);

  std::vector<TriggerPair> previous_;
  std::vector<TriggerPair> current_;
  std::unordered_map<std::pair<uint64_t, uint64_t>, Touching, PairHash> tested_;
  std::unordered_map<uint64_t, Memo> memos_;
  std::vector<std::pair<const btCollisionObject*, Side>> sides_;
  uint64_t step_ = 0;
};

/// Whether a trigger and another collider can make events at all (layers, ownership, rule that
/// one side has a body or is a controller). `other` may be a trigger too.
bool mayPair(const PhysicsRegistry& registry, const ColliderRecord& trigger,
             const ColliderRecord& other);

}  // namespace platform
