#include "platform/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kTiny = 1e-6f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

/// Shared filter of the controller's sweeps and contact tests: solid colliders of layers the
/// controller meets, minus its own capsule and whatever it was told to pass over.
bool obstacle(const PhysicsRegistry& registry, const ControllerRecord& r, const ColliderRecord* c) {
  if (!c || c == r.collider || !c->inWorld) return false;
  if (!registry.layers().collides(r.desc.layer, registry.layerOf(*c))) return false;
  return !(r.ignore && r.ignore(c->id));
}

bool proxyMeets(const PhysicsRegistry& registry, const ControllerRecord& r,
                const btBroadphaseProxy* proxy) {
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & registry.layers().mask(r.desc.layer)))
    return false;
  // Our own capsule overlaps every sweep: testing it would cost a penetration solve each time.
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == r.collider->object.get()) return false;
  if (object->getUserIndex() != static_cast<int>(ObjectKind::Collider)) return true;
  return obstacle(registry, r, static_cast<const ColliderRecord*>(object->getUserPointer()));
}

/// Closest solid hit of a sweep; triggers passed on the way are listed with their fraction.
struct MoverSweep : btCollisionWorld::ConvexResultCallback {
  const PhysicsRegistry& registry;
  const ControllerRecord& r;
  btVector3 direction;
  const ColliderRecord* hit = nullptr;
  btVector3 normal, point;
  std::vector<std::pair<float, ColliderId>> triggers;

  MoverSweep(const PhysicsRegistry& reg, const ControllerRecord& rec, btVector3 dir)
      : registry(reg), r(rec), direction(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyMeets(registry, r, proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = registry.resolve(result.m_hitCollisionObject, child);
    if (!obstacle(registry, r, c)) return m_closestHitFraction;
    if (c->trigger) {
      triggers.emplace_back(result.m_hitFraction, c->id);
      return m_closestHitFraction;
    }
    btVector3 n = inWorld ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                result.m_hitNormalLocal;
    // Surfaces we already move away from (touching at the start) do not stop us.
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit = c;
    normal = n;
    point = result.m_hitPointLocal;
    return result.m_hitFraction;
  }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  const PhysicsRegistry& registry;
  const ControllerRecord& r;
  const btCollisionObject* self;
  float deepest = 0.0f;
  btVector3 push{0, 0, 0};

  PenetrationCallback(const PhysicsRegistry& reg, const ControllerRecord& rec,
                      const btCollisionObject* s)
      : registry(reg), r(rec), self(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyMeets(registry, r, proxy);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    bool selfIsA = a->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    const ColliderRecord* c = registry.resolve(other, selfIsA ? indexB : indexA);
    if (!obstacle(registry, r, c) || c->trigger) return 0;
    float depth = cp.getDistance();
    if (depth >= deepest) return 0;
    deepest = depth;
    // The normal points from B towards A.
    push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -depth;
    return 0;
  }
};

/// Closest solid obstacle along a ray.
struct ProbeCallback : btCollisionWorld::RayResultCallback {
  const PhysicsRegistry& registry;
  const ControllerRecord& r;
  btVector3 normal;

  ProbeCallback(const PhysicsRegistry& reg, const ControllerRecord& rec) : registry(reg), r(rec) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyMeets(registry, r, proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = registry.resolve(result.m_collisionObject, child);
    if (!obstacle(registry, r, c) || c->trigger) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = inWorld ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() *
                           result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

}  // namespace

struct CapsuleMover::MoveState {
  ControllerRecord& r;
  glm::vec3 centre;
  float gap;
  float walkableCos;
  MoveResult result;
  std::vector<ControllerContact> contacts;
  glm::vec3 moveDirection{0.0f};
  float moveLength = 0.0f;
  float startFootY = 0.0f;   ///< capsule bottom before the move: steps are measured from it
  glm::vec3 walkDirection{0.0f};  ///< horizontal part of the move, normalised (or zero)
  bool landedSteep = false;  ///< the settling pass ended on ground too steep to stand on
};

CapsuleMover::Hit CapsuleMover::sweep(ControllerRecord& r, glm::vec3 from, glm::vec3 to,
                                      float travelled) const {
  Hit out;
  glm::vec3 delta = to - from;
  if (glm::dot(delta, delta) < kTiny * kTiny) return out;
  auto* shape = static_cast<const btConvexShape*>(r.collider->btShape.get());
  btTransform a(btQuaternion::getIdentity(), toBt(from));
  btTransform b(btQuaternion::getIdentity(), toBt(to));
  MoverSweep callback(registry_, r, toBt(glm::normalize(delta)));
  bullet_.world().convexSweepTest(shape, a, b, callback);
  float reached = callback.m_closestHitFraction;
  for (auto& [fraction, id] : callback.triggers) {
    if (fraction <= std::min(reached, travelled) &&
        std::find(r.crossedTriggers.begin(), r.crossedTriggers.end(), id) == r.crossedTriggers.end())
      r.crossedTriggers.push_back(id);
  }
  if (!callback.hit) return out;
  out.hit = true;
  out.fraction = reached;
  out.normal = glm::normalize(toGlm(callback.normal));
  out.point = toGlm(callback.point);
  out.collider = callback.hit;
  return out;
}

void CapsuleMover::note(MoveState& s, const Hit& hit) {
  if (hit.normal.y > 0.7f) {
    // Counted as ground only when walkable; set by the caller.
  } else if (hit.normal.y < -0.7f) {
    s.result.above = true;
  } else {
    s.result.sides = true;
  }
  const ColliderRecord& c = *hit.collider;
  for (const ControllerContact& known : s.contacts)
    if (known.collider == c.id) return;
  ControllerContact contact;
  contact.collider = c.id;
  contact.colliderTag = c.userTag;
  if (c.body) {
    contact.body = c.body->id;
    contact.bodyTag = c.body->userTag;
  }
  contact.point = hit.point;
  contact.normal = hit.normal;
  contact.moveDirection = s.moveDirection;
  contact.moveLength = s.moveLength;
  s.contacts.push_back(contact);
}

std::optional<glm::vec3> CapsuleMover::surfaceBehind(const ControllerRecord& r, const Hit& hit,
                                                     glm::vec3 centre) const {
  // A rounded capsule bottom meeting a box edge gets a sloped normal, as if on a ramp. Look
  // straight down just past the touch point: a ramp answers with the same normal, an edge with
  // the face behind it.
  glm::vec3 across = hit.normal;
  across.y = 0;
  float len = glm::length(across);
  if (len < 1e-4f) return std::nullopt;
  glm::vec3 probe = hit.point - across / len * 0.02f;
  float above = std::max(centre.y + r.desc.height * 0.5f, hit.point.y + 0.05f);
  btVector3 from = toBt(glm::vec3(probe.x, above, probe.z));
  btVector3 to = toBt(glm::vec3(probe.x, hit.point.y - 0.05f, probe.z));
  ProbeCallback ray(registry_, r);
  bullet_.world().rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  return glm::normalize(toGlm(ray.normal));
}

void CapsuleMover::slide(MoveState& s, glm::vec3 motion, Pass pass, int iterations) {
  glm::vec3 remaining = motion;
  glm::vec3 planes[kSlideIterations];
  int planeCount = 0;
  for (int i = 0; i < iterations; ++i) {
    float len = glm::length(remaining);
    if (len < kTiny) break;
    glm::vec3 dir = remaining / len;
    // Swept a gap further, so a surface the move ends within a gap of still counts as touched.
    float reach = len + s.gap;
    Hit hit = sweep(s.r, s.centre, s.centre + dir * reach, len / reach);
    if (!hit.hit) {
      s.centre += remaining;
      break;
    }
    float advance = std::clamp(hit.fraction * reach - s.gap, 0.0f, len);
    s.centre += dir * advance;
    note(s, hit);
    glm::vec3 n = hit.normal;
    bool walkable = n.y >= s.walkableCos;
    if (pass == Pass::Vertical && dir.y < 0) {
      if (walkable) {
        // Standing: what is left of the fall ends here rather than creeping down the slope.
        s.result.grounded = true;
        break;
      }
      // Settling onto an edge whose top is walkable while walking onto it is stepping up, not
      // sliding off a slope, as long as the edge is no higher than a step. An edge met any
      // other way is a rim too far out under the rounded bottom to stand on: slide off it.
      bool withinStep = hit.point.y <= s.startFootY + s.r.desc.stepOffset + 1e-3f;
      glm::vec3 outward(n.x, 0.0f, n.z);
      bool ontoIt = glm::dot(s.walkDirection, outward) < -1e-3f;
      auto face = withinStep && ontoIt ? surfaceBehind(s.r, hit, s.centre) : std::nullopt;
      if (face && face->y >= s.walkableCos && glm::dot(*face, n) < 0.995f) {
        s.result.grounded = true;
        break;
      }
      s.landedSteep = true;
    }
    if (pass == Pass::Side) {
      // Steep ground and edges above the step height are walls: slide around them, never up.
      bool tooHigh = hit.point.y > s.startFootY + s.r.desc.stepOffset + 1e-3f;
      if (walkable && n.y < 0.999f && tooHigh) {
        auto face = surfaceBehind(s.r, hit, s.centre);
        if (face && glm::dot(*face, n) < 0.995f) walkable = false;
      }
      // Only what faces up is flattened: an edge caught by the head (facing down) is slid
      // along as it is, so the capsule rounds it instead of hanging under it.
      if (!walkable && n.y >= 0.0f) {
        glm::vec3 flat(n.x, 0.0f, n.z);
        if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
      }
    }
    remaining = dir * (len - advance);
    remaining -= n * glm::dot(remaining, n);
    for (int p = 0; p < planeCount; ++p) {
      if (glm::dot(remaining, planes[p]) >= 0) continue;
      // Wedged between two planes: only their crease is left.
      glm::vec3 crease = glm::cross(planes[p], n);
      float c2 = glm::dot(crease, crease);
      remaining = c2 > kTiny ? crease * (glm::dot(remaining, crease) / c2) : glm::vec3(0.0f);
    }
    planes[planeCount++] = n;
    if (glm::dot(remaining, motion) <= 0) break;
  }
}

glm::vec3 CapsuleMover::depenetrate(const ControllerRecord& r, glm::vec3 centre) const {
  btCollisionObject* self = r.collider->object.get();
  btTransform saved = self->getWorldTransform();
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    PenetrationCallback callback(registry_, r, self);
    bullet_.world().contactTest(self, callback);
    if (callback.deepest > -1e-4f) break;
    centre += toGlm(callback.push) * 1.001f;
  }
  self->setWorldTransform(saved);
  return centre;
}

MoveResult CapsuleMover::move(ControllerRecord& r, glm::vec3 motion, float frameSeconds,
                              const std::function<void(const ControllerContact&)>& onHit) {
  if (!r.desc.enabled) {
    r.velocity = glm::vec3(0.0f);
    r.grounded = false;
    return {r.desc.position, glm::vec3(0.0f), false, false, false};
  }
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
    motion = glm::vec3(0.0f);
  glm::vec3 startPivot = r.desc.position;
  MoveState s{r, startPivot + r.desc.center, 0.0f, 0.0f, {}, {}, {}, 0.0f};
  s.gap = std::clamp(r.desc.skinWidth, 0.001f, r.desc.radius * 0.5f);
  s.walkableCos = std::cos(glm::radians(r.desc.slopeLimitDegrees));
  s.moveLength = glm::length(motion);
  if (s.moveLength > kTiny) s.moveDirection = motion / s.moveLength;

  s.centre = depenetrate(r, s.centre);
  s.startFootY = s.centre.y - r.desc.height * 0.5f;
  glm::vec3 horizontal(motion.x, 0.0f, motion.z);
  bool walking = glm::length(horizontal) > kTiny;
  if (walking) s.walkDirection = glm::normalize(horizontal);
  glm::vec3 side(motion.x, std::max(motion.y, 0.0f), motion.z);
  float fall = std::max(-motion.y, 0.0f);

  // Lift by the step offset first, so low steps pass under the capsule's rounded bottom; then
  // slide along the way and settle down again.
  bool stepped = false;
  if (walking && r.desc.stepOffset > 0) {
    MoveState before = s;
    slide(s, glm::vec3(0.0f, r.desc.stepOffset, 0.0f), Pass::Vertical, 1);
    float lifted = s.centre.y - before.centre.y;
    slide(s, side, Pass::Side, kSlideIterations);
    slide(s, glm::vec3(0.0f, -(lifted + fall), 0.0f), Pass::Vertical, kSlideIterations);
    stepped = true;
    if (s.landedSteep && !s.result.grounded) {
      // The lift only carried us onto a slope too steep to stand on: walk as if without it.
      s.centre = before.centre;
      s.result = before.result;
      s.contacts = std::move(before.contacts);
      s.landedSteep = false;
      stepped = false;
    }
  }
  if (!stepped) {
    slide(s, side, Pass::Side, kSlideIterations);
    if (fall > kTiny) slide(s, glm::vec3(0.0f, -fall, 0.0f), Pass::Vertical, kSlideIterations);
  }

  r.desc.position = s.centre - r.desc.center;
  btCollisionObject* object = r.collider->object.get();
  object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(s.centre)));
  r.collider->pose.position = s.centre;
  if (r.collider->inWorld) bullet_.world().updateSingleAabb(object);

  s.result.position = r.desc.position;
  s.result.velocity = frameSeconds > 0 ? (r.desc.position - startPivot) / frameSeconds : glm::vec3(0.0f);
  r.velocity = s.result.velocity;
  r.grounded = s.result.grounded;
  MoveResult result = s.result;
  std::vector<ControllerContact> contacts = std::move(s.contacts);
  if (onHit)
    for (const ControllerContact& contact : contacts) onHit(contact);
  return result;
}

}  // namespace platform
