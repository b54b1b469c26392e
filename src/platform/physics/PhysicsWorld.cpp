/*
 * Carries out the handle-based world interface by looking up the record behind an id and passing
 * the work to the part that owns it: the registry for colliders and bodies, the controller set,
 * the trigger tracker, the queries or the capsule mover. When a lookup gives null, setters do
 * nothing and getters return an empty value such as 0, a zero vector or a default id. These parts
 * work on one shared Bullet world and registry, so a change made through one is what the others
 * see. Bodies advance in step(), while controllers move inside moveController.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/CapsuleMover.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/physics/WorldQueries.h"

#include <algorithm>

namespace platform {

// Members take references to the ones declared above them, so moving one above what it uses would
// hand it an object that is not built yet. TriggerTracker holds no such reference here; it is
// given the other parts at each update.
struct PhysicsWorld::Impl {
  // Declared in build order; torn down in reverse, so records leave the world before it goes.
  BulletWorld bullet;
  PhysicsRegistry registry{bullet};
  ControllerSet controllers{bullet, registry};
  TriggerTracker triggers;
  WorldQueries queries{bullet, registry};
  CapsuleMover mover{bullet, registry};
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  impl_->bullet.world().setGravity(toBt(gravity));
  // Sleeping bodies would otherwise keep resting against the old pull.
  impl_->registry.forEachBody([](BodyRecord& b) {
    if (!b.kinematic) b.body->activate(true);
  });
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->bullet.world().getGravity()); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  impl_->registry.setLayersCollide(a, b, collide);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->registry.layers().collides(a, b);
}

std::vector<TriggerEvent> PhysicsWorld::step() {
  // With 0 as the substep limit, Bullet advances once by exactly the time given, with no saved-up
  // remainder and no interpolation. The caller therefore decides how many steps a frame gets.
  impl_->bullet.world().stepSimulation(kFixedStepSeconds, 0);
  // Comes after the simulation and before the trigger update, so the pairs are worked out from
  // where this step left the bodies and not from the step before.
  impl_->registry.followAwakeBodies();
  return impl_->triggers.update(impl_->bullet, impl_->registry, impl_->controllers);
}

std::vector<ColliderId> PhysicsWorld::triggerPartners(ColliderId id) const {
  return impl_->triggers.partners(id);
}

// Colliders

ColliderId PhysicsWorld::addCollider(const ColliderDesc& desc) {
  return impl_->registry.addCollider(desc);
}

void PhysicsWorld::removeCollider(ColliderId id) { impl_->registry.removeCollider(id); }

bool PhysicsWorld::contains(ColliderId id) const { return impl_->registry.collider(id) != nullptr; }

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose, glm::vec3 scale) {
  if (ColliderRecord* c = impl_->registry.collider(id)) impl_->registry.setColliderPose(*c, pose, scale);
}

void PhysicsWorld::setColliderShape(ColliderId id, const ShapeDesc& shape) {
  if (ColliderRecord* c = impl_->registry.collider(id)) impl_->registry.setColliderShape(*c, shape);
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  if (ColliderRecord* c = impl_->registry.collider(id)) impl_->registry.setColliderEnabled(*c, enabled);
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool trigger) {
  if (ColliderRecord* c = impl_->registry.collider(id)) impl_->registry.setColliderTrigger(*c, trigger);
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
  if (ColliderRecord* c = impl_->registry.collider(id)) impl_->registry.setColliderLayer(*c, layer);
}

void PhysicsWorld::setColliderBody(ColliderId id, BodyId body, const Pose& pose) {
  ColliderRecord* c = impl_->registry.collider(id);
  if (!c) return;
  // A default or stale body id looks up as null, which attach takes as no body. One call thus
  // covers joining a body, changing to another and becoming static, and the pose is relative to
  // the body in the first two cases but a world pose in the last.
  impl_->registry.attach(*c, impl_->registry.body(body), pose);
}

// A static collider and a stale handle both give BodyId{}; contains() tells them apart.
BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  ColliderRecord* c = impl_->registry.collider(id);
  return c && c->body ? c->body->id : BodyId{};
}

// A stale handle reads as 0, so a caller that looks up owners by tag can tell the two apart only
// if it never gives 0 to a real collider.
uint64_t PhysicsWorld::colliderTag(ColliderId id) const {
  ColliderRecord* c = impl_->registry.collider(id);
  return c ? c->userTag : 0;
}

bool PhysicsWorld::colliderIsTrigger(ColliderId id) const {
  ColliderRecord* c = impl_->registry.collider(id);
  return c && c->trigger;
}

std::optional<std::pair<glm::vec3, glm::vec3>> PhysicsWorld::colliderBounds(ColliderId id) const {
  ColliderRecord* c = impl_->registry.collider(id);
  if (!c || !c->inWorld) return std::nullopt;
  btVector3 min, max;
  // A collider with its own Bullet object has a world transform ready to use. One without is a
  // child shape in a body's compound, so this relies on an in-world collider always having either
  // an object or a body.
  if (c->object) {
    c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), min, max);
  } else {
    // The child transform is relative to the body, so the body's transform goes on the left: with
    // an unrotated body at x = 10 and a child at x = 2, the shape is at x = 12. childIndex must
    // follow the compound's order, as Bullet fills the gap of a removed child with the last one.
    btTransform t = c->body->body->getWorldTransform() *
                    c->body->compound->getChildTransform(c->childIndex);
    c->btShape->getAabb(t, min, max);
  }
  return std::make_pair(toGlm(min), toGlm(max));
}

// Bodies

BodyId PhysicsWorld::addBody(const BodyDesc& desc) { return impl_->registry.addBody(desc); }

void PhysicsWorld::removeBody(BodyId id) { impl_->registry.removeBody(id); }

bool PhysicsWorld::contains(BodyId id) const { return impl_->registry.body(id) != nullptr; }

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyPose(*b, pose);
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b ? toPose(b->body->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setBodyKinematic(BodyId id, bool kinematic) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyKinematic(*b, kinematic);
}

bool PhysicsWorld::bodyKinematic(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b && b->kinematic;
}

void PhysicsWorld::setBodyGravity(BodyId id, bool useGravity) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyGravity(*b, useGravity);
}

void PhysicsWorld::setBodyMass(BodyId id, float mass) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyMass(*b, mass);
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyEnabled(*b, enabled);
}

void PhysicsWorld::setBodyLayer(BodyId id, int layer) {
  if (BodyRecord* b = impl_->registry.body(id)) impl_->registry.setBodyLayer(*b, layer);
}

// Kinematic bodies are passed over here and in the angular velocity, force and impulse calls
// below, because their motion comes from the poses they are given.
void PhysicsWorld::setBodyVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* b = impl_->registry.body(id);
  if (!b || b->kinematic) return;
  b->body->setLinearVelocity(toBt(velocity));
  // Setting a velocity does not wake a body in Bullet, and a sleeping one is not moved, so without
  // this the new velocity would have no effect until something else woke it.
  b->body->activate(true);
}

glm::vec3 PhysicsWorld::bodyVelocity(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b ? toGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setBodyAngularVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* b = impl_->registry.body(id);
  if (!b || b->kinematic) return;
  b->body->setAngularVelocity(toBt(velocity));
  b->body->activate(true);
}

glm::vec3 PhysicsWorld::bodyAngularVelocity(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b ? toGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::addForce(BodyId id, glm::vec3 force) {
  BodyRecord* b = impl_->registry.body(id);
  if (!b || b->kinematic) return;
  // Bullet sums the forces and clears them at the end of the step, so calls made before the same
  // step add up: 4 and then 6 along x act as 10.
  b->body->applyCentralForce(toBt(force));
  b->body->activate(true);
}

void PhysicsWorld::addImpulse(BodyId id, glm::vec3 impulse) {
  BodyRecord* b = impl_->registry.body(id);
  if (!b || b->kinematic) return;
  // The velocity changes by impulse divided by mass, so 6 on a body of 2 kg adds 3 units per
  // second, which bodyVelocity reports at once. Acting at the centre, it adds no spin.
  b->body->applyCentralImpulse(toBt(impulse));
  b->body->activate(true);
}

// A stale handle gives false, the same answer as a sleeping body.
bool PhysicsWorld::bodyAwake(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b && b->body->isActive();
}

void PhysicsWorld::wakeBody(BodyId id) {
  if (BodyRecord* b = impl_->registry.body(id)) b->body->activate(true);
}

uint64_t PhysicsWorld::bodyTag(BodyId id) const {
  BodyRecord* b = impl_->registry.body(id);
  return b ? b->userTag : 0;
}

// Controllers

ControllerId PhysicsWorld::addController(const ControllerDesc& desc) {
  return impl_->controllers.add(desc);
}

void PhysicsWorld::removeController(ControllerId id) { impl_->controllers.remove(id); }

ColliderId PhysicsWorld::controllerCollider(ControllerId id) const {
  ControllerRecord* r = impl_->controllers.get(id);
  return r ? r->collider->id : ColliderId{};
}

void PhysicsWorld::configureController(ControllerId id, const ControllerDesc& desc) {
  if (ControllerRecord* r = impl_->controllers.get(id)) impl_->controllers.configure(*r, desc);
}

ControllerDesc PhysicsWorld::controllerDesc(ControllerId id) const {
  ControllerRecord* r = impl_->controllers.get(id);
  return r ? r->desc : ControllerDesc{};
}

void PhysicsWorld::setControllerEnabled(ControllerId id, bool enabled) {
  if (ControllerRecord* r = impl_->controllers.get(id)) impl_->controllers.setEnabled(*r, enabled);
}

void PhysicsWorld::setControllerPosition(ControllerId id, glm::vec3 pivot) {
  if (ControllerRecord* r = impl_->controllers.get(id)) impl_->controllers.place(*r, pivot);
}

// The current pivot is kept in the record's desc, so the position field of controllerDesc() gives
// the same value.
glm::vec3 PhysicsWorld::controllerPosition(ControllerId id) const {
  ControllerRecord* r = impl_->controllers.get(id);
  return r ? r->desc.position : glm::vec3(0.0f);
}

// The function stays in the record until it is replaced or the controller goes, so what it
// captures by reference has to live as long.
void PhysicsWorld::setControllerIgnore(ControllerId id, std::function<bool(ColliderId)> ignore) {
  if (ControllerRecord* r = impl_->controllers.get(id)) r->ignore = std::move(ignore);
}

MoveResult PhysicsWorld::moveController(ControllerId id, glm::vec3 motion, float frameSeconds,
                                        const std::function<void(const ControllerContact&)>& onHit) {
  ControllerRecord* r = impl_->controllers.get(id);
  // A stale handle gives an empty result and onHit is not called.
  if (!r) return {};
  return impl_->mover.move(*r, motion, frameSeconds, onHit);
}

bool PhysicsWorld::controllerGrounded(ControllerId id) const {
  ControllerRecord* r = impl_->controllers.get(id);
  return r && r->grounded;
}

glm::vec3 PhysicsWorld::controllerVelocity(ControllerId id) const {
  ControllerRecord* r = impl_->controllers.get(id);
  return r ? r->velocity : glm::vec3(0.0f);
}

// Queries

std::optional<QueryHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, const QueryFilter& filter) const {
  return impl_->queries.raycast(origin, direction, maxDistance, filter);
}

std::optional<QueryHit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius,
                                                 glm::vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
  return impl_->queries.sphereCast(origin, radius, direction, maxDistance, filter);
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                    const QueryFilter& filter) const {
  std::vector<ColliderId> found = impl_->queries.overlapSphere(center, radius, filter);
  const PhysicsRegistry& registry = impl_->registry;
  // Sorting by seq gives the promised creation order whatever order the search finds things in:
  // hits with seq 9, 2 and 5 come back as 2, 5 and 9. The lookups are not tested for null because
  // the ids come straight from the query and nothing is removed in between.
  std::sort(found.begin(), found.end(), [&](ColliderId a, ColliderId b) {
    return registry.collider(a)->seq < registry.collider(b)->seq;
  });
  return found;
}

bool PhysicsWorld::checkSphere(glm::vec3 center, float radius, const QueryFilter& filter) const {
  // Asks the query directly instead of calling overlapSphere above, since a yes or no answer does
  // not need the sort.
  return !impl_->queries.overlapSphere(center, radius, filter).empty();
}

}  // namespace platform
