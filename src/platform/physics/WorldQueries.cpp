/*
 * Answers ray, swept sphere and sphere overlap questions against the Bullet world and reports the
 * results as collider handles and tags. Each query checks its input, builds a callback on the
 * stack and hands it to Bullet, which first offers whole proxies and then single results. A result
 * is resolved from collision object and child index to a collider record, and that record must
 * pass the exact filter test before the callback keeps it. The ray and the sweep keep only the
 * closest hit, while the overlap gathers each collider once.
 */
#include "platform/physics/WorldQueries.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Finiteness is tested first because a NaN would pass through the clamp unchanged. Negative
// distances become 0; infinite and NaN ones become kFarUnits.
float clampDistance(float d) { return std::isfinite(d) ? std::clamp(d, 0.0f, kFarUnits) : kFarUnits; }

/// Layer and trigger test on the proxy, before any narrow phase work.
bool proxyPasses(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  // The group belongs to the whole collision object, which may be a compound of several colliders,
  // so accepts() tests the layer again for the resolved part.
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & filter.layerMask)) return false;
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return filter.triggers == TriggerQuery::Include || object->hasContactResponse();
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  const WorldQueries& queries;
  const PhysicsRegistry& registry;
  const QueryFilter& filter;
  const ColliderRecord* hit = nullptr;
  btVector3 normal;

  RayCallback(const WorldQueries& q, const PhysicsRegistry& r, const QueryFilter& f)
      : queries(q), registry(r), filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound shape Bullet puts the child index in m_triangleIndex; -1 stands for an object
    // without parts.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = registry.resolve(r.m_collisionObject, child);
    // Returning the current fraction leaves the ray at its length, so a rejected collider at 0.2
    // does not hide an accepted one at 0.6.
    if (!c || !queries.accepts(*c, filter)) return m_closestHitFraction;
    // The base class leaves this update to the override; without it, farther hits could replace
    // nearer ones.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct QuerySweep : btCollisionWorld::ConvexResultCallback {
  const WorldQueries& queries;
  const PhysicsRegistry& registry;
  const QueryFilter& filter;
  const ColliderRecord* hit = nullptr;
  btVector3 normal, point;

  QuerySweep(const WorldQueries& q, const PhysicsRegistry& r, const QueryFilter& f)
      : queries(q), registry(r), filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = registry.resolve(r.m_hitCollisionObject, child);
    if (!c || !queries.accepts(*c, filter)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = c;
    // Despite its name, Bullet gives this point in world space, so it needs no transform.
    point = r.m_hitPointLocal;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const WorldQueries& queries;
  const PhysicsRegistry& registry;
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::vector<ColliderId> found;

  OverlapCallback(const WorldQueries& q, const PhysicsRegistry& r, const QueryFilter& f,
                  const btCollisionObject* p)
      : queries(q), registry(r), filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Bullet also reports near points with a positive gap; exact touching, at distance 0, counts
    // as overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe on either side, and the child index must come from the side that
    // is not the probe.
    bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    const ColliderRecord* c = registry.resolve(other, probeIsA ? indexB : indexA);
    // One collider can yield several contact points, so its id is looked up before it is added.
    if (c && queries.accepts(*c, filter) &&
        std::find(found.begin(), found.end(), c->id) == found.end())
      found.push_back(c->id);
    return 0;
  }
};

}  // namespace

bool WorldQueries::accepts(const ColliderRecord& c, const QueryFilter& filter) const {
  if (!c.inWorld) return false;
  if (!(layerBit(registry_.layerOf(c)) & filter.layerMask)) return false;
  if (c.trigger && filter.triggers == TriggerQuery::Ignore) return false;
  // The caller's function runs last, only for colliders that passed the cheaper tests; an empty
  // one skips nothing.
  return !(filter.skip && filter.skip(c.id));
}

QueryHit WorldQueries::makeHit(const ColliderRecord& c, glm::vec3 point, glm::vec3 normal,
                               float distance) const {
  QueryHit hit;
  hit.collider = c.id;
  hit.colliderTag = c.userTag;
  // A static collider has no body, so the hit keeps its default body handle and tag.
  if (c.body) {
    hit.body = c.body->id;
    hit.bodyTag = c.body->userTag;
  }
  hit.point = point;
  float length = glm::length(normal);
  // A zero normal stays zero, since dividing it by its length would give NaN.
  hit.normal = length > 0 ? normal / length : glm::vec3(0.0f);
  hit.distance = distance;
  return hit;
}

std::optional<QueryHit> WorldQueries::raycast(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, const QueryFilter& filter) const {
  float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  glm::vec3 dir = direction / length;
  float distance = clampDistance(maxDistance);
  btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
  RayCallback callback(*this, registry_, filter);
  bullet_.world().rayTest(from, to, callback);
  if (!callback.hit) return std::nullopt;
  // The fraction is relative to the clamped length: direction (0, 0, -5) with maxDistance 10 casts
  // 10 units, and a hit at fraction 0.25 lies at 2.5.
  float d = callback.m_closestHitFraction * distance;
  return makeHit(*callback.hit, origin + dir * d, toGlm(callback.normal), d);
}

std::optional<QueryHit> WorldQueries::sphereCast(glm::vec3 origin, float radius,
                                                 glm::vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
  float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !(radius > 0)) return std::nullopt;
  glm::vec3 dir = direction / length;
  float distance = clampDistance(maxDistance);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * distance));
  QuerySweep callback(*this, registry_, filter);
  bullet_.world().convexSweepTest(&sphere, from, to, callback);
  if (!callback.hit) return std::nullopt;
  float d = callback.m_closestHitFraction * distance;
  // The distance is how far the sphere's centre travelled, while the point is where its surface
  // touched, so the point cannot be derived from the distance as in raycast().
  return makeHit(*callback.hit, toGlm(callback.point), toGlm(callback.normal), d);
}

std::vector<ColliderId> WorldQueries::overlapSphere(glm::vec3 center, float radius,
                                                    const QueryFilter& filter) const {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  // The probe is never added to the world; it and its shape only need to outlive the contactTest
  // call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCallback callback(*this, registry_, filter, &probe);
  bullet_.world().contactTest(&probe, callback);
  return callback.found;
}

}  // namespace platform
