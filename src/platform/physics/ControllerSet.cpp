/*
 * Owns the controller records and keeps each in step with its capsule, whose collider record lives
 * in the registry. New settings go through configure(), which clamps them, refreshes the capsule
 * and links it again if enabled; place() only moves it. The two records point at each other, so
 * they are created and removed together.
 */
#include "platform/physics/ControllerSet.h"

#include "platform/physics/ShapeBuilder.h"

#include <algorithm>

namespace platform {

ControllerSet::ControllerSet(BulletWorld& bullet, PhysicsRegistry& registry)
    : bullet_(bullet), registry_(registry) {}

ControllerSet::~ControllerSet() {
  controllers_.forEach([&](ControllerRecord& r) { registry_.unlink(*r.collider); });
}

ControllerId ControllerSet::add(const ControllerDesc& desc) {
  ColliderRecord& c = registry_.addBareCollider();
  c.shape.type = ShapeType::Capsule;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setUserPointer(&c);
  c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
  c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  c.object->forceActivationState(DISABLE_DEACTIVATION);

  auto record = std::make_unique<ControllerRecord>();
  ControllerRecord& r = *record;
  r.collider = &c;
  r.desc = desc;
  r.id = controllers_.insert(std::move(record));
  c.controller = &r;
  // r.desc already holds the position, which configure() keeps as the pivot; the missing btShape
  // makes it build the capsule.
  configure(r, desc);
  place(r, desc.position);
  return r.id;
}

void ControllerSet::remove(ControllerId id) {
  ControllerRecord* r = controllers_.get(id);
  if (!r) return;
  // Goes first, because the collider is reached through the record that take() removes.
  registry_.dropCollider(*r->collider);
  controllers_.take(id);
}

void ControllerSet::configure(ControllerRecord& r, const ControllerDesc& desc) {
  ColliderRecord& c = *r.collider;
  glm::vec3 pivot = r.desc.position;
  bool reshape = !c.btShape || desc.radius != r.desc.radius || desc.height != r.desc.height;
  r.desc = desc;
  r.desc.position = pivot;
  r.desc.radius = std::max(desc.radius, 0.001f);
  // The two caps alone need two radii: radius 0.5 with height 0.6 gives height 1.0, a sphere.
  r.desc.height = std::max(desc.height, 2.0f * r.desc.radius);
  r.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  r.desc.skinWidth = std::max(desc.skinWidth, 0.0f);
  r.desc.stepOffset = std::max(desc.stepOffset, 0.0f);
  r.desc.slopeLimitDegrees = std::clamp(desc.slopeLimitDegrees, 0.0f, 180.0f);
  // Out and back in: a new shape or layer must reach the broadphase proxy.
  registry_.unlink(c);
  c.layer = r.desc.layer;
  c.userTag = r.desc.userTag;
  c.enabled = r.desc.enabled;
  c.shape.radius = r.desc.radius;
  c.shape.height = r.desc.height;
  if (reshape) {
    // Assigning frees the old shape, so the object has to be unlinked by now and gets the new
    // pointer next.
    c.btShape = buildControllerCapsule(r.desc.radius, r.desc.height);
    c.object->setCollisionShape(c.btShape.get());
  }
  place(r, pivot);
  if (c.enabled) registry_.link(c);
}

void ControllerSet::setEnabled(ControllerRecord& r, bool enabled) {
  if (r.desc.enabled == enabled) return;
  ControllerDesc desc = r.desc;
  desc.enabled = enabled;
  configure(r, desc);
}

void ControllerSet::place(ControllerRecord& r, glm::vec3 pivot) {
  r.desc.position = pivot;
  ColliderRecord& c = *r.collider;
  c.pose.position = pivot + r.desc.center;
  c.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c.pose.position)));
  // Refreshes the broadphase box at once, so sweeps and queries before the next step find the
  // capsule at its new place.
  if (c.inWorld) bullet_.world().updateSingleAabb(c.object.get());
}

}  // namespace platform
