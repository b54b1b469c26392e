#include "platform/physics/TriggerTracker.h"

#include <algorithm>

namespace platform {
namespace {

// Shapes closer than this count as overlapping; Bullet also reports near points.
constexpr float kTouchDistance = 0.0f;

TriggerPair makePair(const ColliderRecord& trigger, const ColliderRecord& other) {
  return {trigger.seq, other.seq, trigger.id, other.id, trigger.userTag, other.userTag};
}

/// Candidates whose bounds meet the trigger's.
struct Candidates : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object != self) found.push_back(object);
    return true;
  }
};

/// Which parts of the other object really touch the trigger (child indices for a compound).
struct Touches : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* other = nullptr;
  std::vector<int> children;
  bool any = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper*, int, int indexB) override {
    if (cp.getDistance() > kTouchDistance) return 0;
    any = true;
    children.push_back(a->getCollisionObject() == other ? indexA : indexB);
    return 0;
  }
};

bool hasBodyOrController(const ColliderRecord& c) { return c.body || c.controller; }

}  // namespace

bool mayPair(const PhysicsRegistry& registry, const ColliderRecord& trigger,
             const ColliderRecord& other) {
  if (&trigger == &other || !other.inWorld || !trigger.inWorld) return false;
  if (trigger.body && trigger.body == other.body) return false;
  if (!hasBodyOrController(trigger) && !hasBodyOrController(other)) return false;
  if (!registry.layers().collides(registry.layerOf(trigger), registry.layerOf(other))) return false;
  // A controller never meets the colliders it is told to pass over (its own object's).
  if (other.controller && other.controller->ignore && other.controller->ignore(trigger.id))
    return false;
  return true;
}

TriggerTracker::Side TriggerTracker::sideOf(const btCollisionObject* object,
                                            const PhysicsRegistry& registry) {
  if (object->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
    // An awake body moves inside the step, and Bullet counts a write to a sleeping body's
    // velocities every step: only the body's own count and its sleep say it stayed put.
    auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
    return {b->seq, b->geometry, 0, b->layer, object->isActive()};
  }
  auto* c = static_cast<const ColliderRecord*>(object->getUserPointer());
  return {c->seq, c->geometry, object->getUpdateRevisionInternal(), registry.layerOf(*c), false};
}

const TriggerTracker::Touching& TriggerTracker::touching(btCollisionWorld& world, const Side& self,
                                                         const ColliderRecord& trigger,
                                                         const btCollisionObject* found,
                                                         const Side& other) {
  Touching& t = tested_[{self.seq, other.seq}];
  const bool still = t.step + 1 >= step_ && t.trigger == self && t.other == other && !self.moving && !other.moving;
  t.step = step_;
  if (still) return t;
  t.trigger = self;
  t.other = other;
  Touches touches;
  touches.other = found;
  world.contactPairTest(trigger.object.get(), const_cast<btCollisionObject*>(found), touches);
  t.any = touches.any;
  t.children = std::move(touches.children);
  return t;
}

std::vector<TriggerEvent> TriggerTracker::update(BulletWorld& bullet,
                                                 const PhysicsRegistry& registry,
                                                 const ControllerSet& controllers) {
  current_.clear();
  ++step_;
  btCollisionWorld& world = bullet.world();
  Candidates candidates;
  for (ColliderRecord* trigger : registry.triggers()) {
    if (!trigger->inWorld) continue;
    btCollisionObject* object = trigger->object.get();
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    const Side self = sideOf(object, registry);
    Memo& memo = memos_[trigger->seq];
    const bool known = memo.step + 1 == step_ && memo.self == self && memo.layers == registry.layersRevision();
    sides_.clear();
    if (known && !bullet.broadphase().changedWithin(proxy->m_aabbMin, proxy->m_aabbMax)) {
      // No bounds moved near it: it meets what it met, and they may all be as they were.
      for (const auto& [found, side] : memo.candidates) sides_.emplace_back(found, sideOf(found, registry));
    } else {
      candidates.self = object;
      candidates.found.clear();
      bullet.broadphase().aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
      for (const btCollisionObject* found : candidates.found) sides_.emplace_back(found, sideOf(found, registry));
    }
    // At rest: the trigger and everything its bounds meet as they were last step.
    bool resting = known && memo.candidates == sides_;
    for (const auto& [found, side] : sides_) resting = resting && !side.moving;
    if (resting) {
      memo.step = step_;
      current_.insert(current_.end(), memo.pairs.begin(), memo.pairs.end());
      continue;
    }
    const size_t first = current_.size();
    for (const auto& [found, other] : sides_) {
      ColliderRecord* single = registry.resolve(found, -1);
      bool compound = found->getUserIndex() == static_cast<int>(ObjectKind::Body);
      // A trigger pair is found from both sides; the older trigger keeps it.
      if (single && !compound && single->trigger && single->seq < trigger->seq) continue;
      if (single && !compound && !mayPair(registry, *trigger, *single)) continue;
      if (compound) {
        // Parts whose layers never meet the trigger are not worth a narrow test.
        const auto* body = static_cast<const BodyRecord*>(found->getUserPointer());
        if (std::none_of(body->children.begin(), body->children.end(),
                         [&](const ColliderRecord* part) { return mayPair(registry, *trigger, *part); }))
          continue;
      }
      const Touching& touches = touching(world, self, *trigger, found, other);
      if (!touches.any) continue;
      if (!compound) {
        current_.push_back(makePair(*trigger, *single));
        continue;
      }
      for (int child : touches.children) {
        ColliderRecord* part = registry.resolve(found, child);
        if (part && mayPair(registry, *trigger, *part)) current_.push_back(makePair(*trigger, *part));
      }
    }
    memo.self = self;
    memo.layers = registry.layersRevision();
    memo.step = step_;
    std::swap(memo.candidates, sides_);
    memo.pairs.assign(current_.begin() + std::ptrdiff_t(first), current_.end());
  }
  // Answers not asked for this step are stale by the next one.
  if (tested_.size() > 4 * current_.size() + 64)
    std::erase_if(tested_, [&](const auto& entry) { return entry.second.step + 1 < step_; });
  std::erase_if(memos_, [&](const auto& entry) { return entry.second.step != step_; });
  bullet.broadphase().clearChanges();
  // A trigger a controller swept through since the last step counts as met in this step, so a
  // fast crossing still makes an enter now and a leave at the next step.
  controllers.forEach([&](ControllerRecord& r) {
    for (ColliderId id : r.crossedTriggers) {
      ColliderRecord* trigger = registry.collider(id);
      if (trigger && trigger->trigger && mayPair(registry, *trigger, *r.collider))
        current_.push_back(makePair(*trigger, *r.collider));
    }
    r.crossedTriggers.clear();
  });
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  std::vector<TriggerEvent> events = diff(previous_, current_);
  std::swap(previous_, current_);
  return events;
}

std::vector<ColliderId> TriggerTracker::partners(ColliderId id) const {
  std::vector<ColliderId> out;
  for (const TriggerPair& p : previous_) {
    if (p.trigger == id) out.push_back(p.other);
    else if (p.other == id) out.push_back(p.trigger);
  }
  return out;
}

std::vector<TriggerEvent> TriggerTracker::diff(const std::vector<TriggerPair>& before,
                                               const std::vector<TriggerPair>& now) {
  std::vector<TriggerPair> left, entered;
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                      std::back_inserter(left));
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(entered));
  std::vector<TriggerEvent> events;
  events.reserve(left.size() + entered.size());
  for (const TriggerPair& p : left)
    events.push_back({TriggerPhase::Leave, p.trigger, p.other, p.triggerTag, p.otherTag});
  for (const TriggerPair& p : entered)
    events.push_back({TriggerPhase::Enter, p.trigger, p.other, p.triggerTag, p.otherTag});
  return events;
}

}  // namespace platform
