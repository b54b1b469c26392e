/*
 * Mirrors collider and body records into a Bullet world. Controllers aside, a collider without a
 * body or a trigger on a body has a btCollisionObject of its own, while a solid collider on a body
 * is a child of that body's compound shape. Setters change the record first, then let refresh or
 * rebuildBody derive the Bullet side from it. Filter changes take an object out of the world and
 * put it back, and inWorld keeps link and unlink from doubling up. Trigger objects are carried
 * along with their body by followBody, since Bullet does not tie the two together.
 */
#include "platform/physics/PhysicsRegistry.h"

#include "platform/physics/ShapeBuilder.h"

#include <algorithm>

namespace platform {
namespace {

// A kinematic body moved farther than this in one go was placed, not animated: it should not
// hit what it lands on with the speed of the jump.
constexpr float kKinematicJumpUnits = 2.0f;

// The layer's bit is the filter group and the mask lists the groups it accepts. Bullet's default
// filter pairs two objects when each accepts the other, so both masks count.
void addObject(btDiscreteDynamicsWorld& world, btCollisionObject* o, int layer, uint32_t mask) {
  world.addCollisionObject(o, static_cast<int>(layerBit(layer)), static_cast<int>(mask));
}

}  // namespace

PhysicsRegistry::PhysicsRegistry(BulletWorld& bullet) : bullet_(bullet) {}

PhysicsRegistry::~PhysicsRegistry() {
  // Bullet must let go of every object before it is deleted.
  colliders_.forEach([&](ColliderRecord& c) {
    if (c.object && c.inWorld) bullet_.world().removeCollisionObject(c.object.get());
  });
  bodies_.forEach([&](BodyRecord& b) {
    if (b.inWorld) bullet_.world().removeRigidBody(b.body.get());
  });
}

// Returns early when nothing changes, so the revision moves just for real changes. Compound
// children are skipped in the collider pass, having no object, and get the new filter through
// their body.
void PhysicsRegistry::setLayersCollide(int a, int b, bool collide) {
  if (layers_.collides(a, b) == collide) return;
  layers_.set(a, b, collide);
  ++layersRevision_;
  // Filters live in the broadphase proxies: re-add whatever uses the two layers.
  colliders_.forEach([&](ColliderRecord& c) {
    if (c.object && c.inWorld && (layerOf(c) == a || layerOf(c) == b)) {
      unlink(c);
      link(c);
    }
  });
  bodies_.forEach([&](BodyRecord& body) {
    if (body.inWorld && (body.layer == a || body.layer == b)) {
      unlinkBody(body);
      linkBody(body);
    }
  });
}

int PhysicsRegistry::layerOf(const ColliderRecord& c) const {
  return (c.body && !c.trigger) ? c.body->layer : c.layer;
}

bool PhysicsRegistry::wantsWorld(const ColliderRecord& c) const {
  return c.enabled && (!c.body || c.body->enabled);
}

void PhysicsRegistry::buildShape(ColliderRecord& c) { c.btShape = buildConvexShape(c.shape, c.scale); }

btTransform PhysicsRegistry::objectTransform(const ColliderRecord& c) const {
  btTransform local = toBt(c.pose) * shapeOffset(c.shape, c.scale);
  return c.body ? c.body->body->getWorldTransform() * local : local;
}

// Expects the object to be out of the world, which refresh sees to. The record's address goes into
// the user pointer and the kind into the user index, which resolve reads before it casts; the
// record must therefore stay at one address for as long as the object lives.
void PhysicsRegistry::buildObject(ColliderRecord& c) {
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c);
    c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
  }
  c.object->setCollisionShape(c.btShape.get());
  ++c.geometry;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  // Static geometry sleeps, so the step leaves its bounds alone (they change only when the pose
  // is set). A trigger stays awake: Bullet makes no contacts between two sleepers, and a body
  // asleep on a button must still be found on it.
  c.object->forceActivationState(c.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
  c.object->setWorldTransform(objectTransform(c));
}

void PhysicsRegistry::link(ColliderRecord& c) {
  if (c.inWorld || !c.object) return;
  addObject(bullet_.world(), c.object.get(), layerOf(c), layers_.mask(layerOf(c)));
  c.inWorld = true;
}

void PhysicsRegistry::unlink(ColliderRecord& c) {
  if (!c.inWorld) return;
  // A compound child has no object of its own; it is out once its body is rebuilt without it.
  if (c.object) bullet_.world().removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Decides from the body and the trigger flag how the collider is represented, so both must be up
// to date before the call. Controller capsules are left alone.
void PhysicsRegistry::refresh(ColliderRecord& c) {
  if (c.controller) return;
  bool ownObject = !c.body || c.trigger;
  if (ownObject) {
    // It was a compound child and has become a trigger: the compound is rebuilt without it first,
    // or the body would stay solid there.
    if (c.childIndex >= 0 && c.body) {
      c.childIndex = -1;
      rebuildBody(*c.body);
    }
    unlink(c);
    buildObject(c);
    if (wantsWorld(c)) link(c);
    return;
  }
  // A solid collider of a body is a child of the body's compound.
  unlink(c);
  c.object.reset();
  rebuildBody(*c.body);
}

// Keeps triggers_ sorted by seq and free of duplicates. With seqs 3, 7 and 9 listed, turning on a
// trigger with seq 5 makes lower_bound stop at 7 and inserts before it, so creation order holds
// whenever the flag is set.
void PhysicsRegistry::noteTrigger(ColliderRecord& c) {
  auto it = std::lower_bound(triggers_.begin(), triggers_.end(), &c,
                             [](ColliderRecord* a, ColliderRecord* b) { return a->seq < b->seq; });
  bool listed = it != triggers_.end() && *it == &c;
  bool wanted = c.trigger && !c.controller;
  if (wanted && !listed) triggers_.insert(it, &c);
  if (!wanted && listed) triggers_.erase(it);
}

ColliderId PhysicsRegistry::addCollider(const ColliderDesc& desc) {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *record;
  c.seq = nextSeq_++;
  c.shape = desc.shape;
  c.pose = desc.pose;
  c.scale = desc.scale;
  c.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  c.trigger = desc.trigger;
  c.enabled = desc.enabled;
  c.userTag = desc.userTag;
  c.body = bodies_.get(desc.body);
  c.id = colliders_.insert(std::move(record));
  buildShape(c);
  // Must come before refresh: rebuildBody forms the compound from this list.
  if (c.body) c.body->colliders.push_back(&c);
  noteTrigger(c);
  refresh(c);
  return c.id;
}

// Detaches in steps while the record still exists: out of the world, off the body's list, out of
// the compound, off the trigger list and at last out of the map. The compound points at the
// collider's shape, so it has to be rebuilt before the record goes.
void PhysicsRegistry::removeCollider(ColliderId id) {
  ColliderRecord* c = colliders_.get(id);
  if (!c || c->controller) return;
  unlink(*c);
  c->enabled = false;
  if (BodyRecord* b = c->body) {
    b->colliders.erase(std::find(b->colliders.begin(), b->colliders.end(), c));
    if (c->childIndex >= 0) rebuildBody(*b);
  }
  c->trigger = false;
  noteTrigger(*c);
  colliders_.take(id);
}

// A new scale needs a new shape and the full refresh; a move alone is done in place. A disabled
// solid collider on a body has neither object nor child index, so just its record changes and the
// next rebuild reads it.
void PhysicsRegistry::setColliderPose(ColliderRecord& c, const Pose& pose, glm::vec3 scale) {
  if (c.controller) return;
  bool rescaled = scale != c.scale;
  c.pose = pose;
  c.scale = scale;
  if (rescaled) {
    buildShape(c);
    refresh(c);
    return;
  }
  if (c.object) {
    btVector3 oldMin, oldMax;
    bool wasIn = c.inWorld;
    // The old bounds must be read before the transform is overwritten. United with the new ones
    // below, they cover what rested on the collider as well as what it now touches.
    if (wasIn) c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), oldMin, oldMax);
    c.object->setWorldTransform(objectTransform(c));
    if (!wasIn) return;
    bullet_.world().updateSingleAabb(c.object.get());
    if (!c.body) {
      // Bodies resting on moved static geometry must not stay asleep in mid-air.
      btVector3 newMin, newMax;
      c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), newMin, newMax);
      oldMin.setMin(newMin);
      oldMax.setMax(newMax);
      wakeAround(oldMin, oldMax);
    }
  } else if (c.body && c.childIndex >= 0) {
    c.body->compound->updateChildTransform(c.childIndex, toBt(c.pose) * shapeOffset(c.shape, c.scale));
    ++c.body->geometry;
    if (c.body->inWorld) bullet_.world().updateSingleAabb(c.body->body.get());
  }
}

void PhysicsRegistry::setColliderShape(ColliderRecord& c, const ShapeDesc& shape) {
  if (c.controller) return;
  c.shape = shape;
  buildShape(c);
  refresh(c);
}

void PhysicsRegistry::setColliderEnabled(ColliderRecord& c, bool enabled) {
  if (c.controller || c.enabled == enabled) return;
  c.enabled = enabled;
  refresh(c);
}

void PhysicsRegistry::setColliderTrigger(ColliderRecord& c, bool trigger) {
  if (c.controller || c.trigger == trigger) return;
  c.trigger = trigger;
  noteTrigger(c);
  if (!trigger && c.body) {
    unlink(c);
    c.object.reset();
  }
  refresh(c);
}

void PhysicsRegistry::setColliderLayer(ColliderRecord& c, int layer) {
  layer = std::clamp(layer, 0, kLayerCount - 1);
  if (c.controller || c.layer == layer) return;
  c.layer = layer;
  // A compound child just stores the layer, since it meets others with its body's; the value
  // counts again once it is a trigger or leaves the body.
  if (c.object && c.inWorld) {
    unlink(c);
    link(c);
  }
}

void PhysicsRegistry::attach(ColliderRecord& c, BodyRecord* body, const Pose& pose) {
  if (c.controller || c.body == body) {
    if (!c.controller) setColliderPose(c, pose, c.scale);
    return;
  }
  unlink(c);
  c.object.reset();
  if (BodyRecord* old = c.body) {
    // Off the old list before the rebuild, or it would be put back into the old compound.
    old->colliders.erase(std::find(old->colliders.begin(), old->colliders.end(), &c));
    c.body = nullptr;
    if (c.childIndex >= 0) {
      c.childIndex = -1;
      rebuildBody(*old);
    }
  }
  c.body = body;
  c.pose = pose;
  if (body) body->colliders.push_back(&c);
  refresh(c);
}

}  // namespace platform

namespace platform {

BodyId PhysicsRegistry::addBody(const BodyDesc& desc) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.seq = nextSeq_++;
  // Bullet reads a mass of zero as immovable, so at least a tiny one is kept.
  b.mass = std::max(desc.mass, 1e-4f);
  b.kinematic = desc.kinematic;
  b.useGravity = desc.useGravity;
  b.enabled = desc.enabled;
  b.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  b.userTag = desc.userTag;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  info.m_startWorldTransform = toBt(desc.pose);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(static_cast<int>(ObjectKind::Body));
  b.id = bodies_.insert(std::move(record));
  rebuildBody(b);
  return b.id;
}

// Colliders outlive the body as static ones. Each relative pose is turned into a world pose: with
// an unrotated body at (10, 0, 0), a collider at (0, 1, 0) ends up at (10, 1, 0). Solid ones then
// go by their own layer instead of the body's.
void PhysicsRegistry::removeBody(BodyId id) {
  BodyRecord* b = bodies_.get(id);
  if (!b) return;
  unlinkBody(*b);
  btTransform world = b->body->getWorldTransform();
  for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
    unlink(*c);
    c->object.reset();
    c->body = nullptr;
    c->childIndex = -1;
    c->pose = toPose(world * toBt(c->pose));
    refresh(*c);
  }
  bodies_.take(id);
}

// Reads the compound and the children list, so both must already match the colliders. A kinematic
// body gets mass zero in Bullet, while b.mass is kept for a return to dynamic.
void PhysicsRegistry::applyMass(BodyRecord& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; it is kinematic.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setCcdMotionThreshold(0);
  } else {
    btVector3 inertia(0, 0, 0);
    // A lone child supplies its own inertia; for several, the compound's estimate from its
    // bounding box is used. Without children the inertia stays zero, which Bullet takes as no
    // rotation.
    if (b.compound->getNumChildShapes() == 1 && b.children[0]->btShape)
      b.children[0]->btShape->calculateLocalInertia(b.mass, inertia);
    else if (b.compound->getNumChildShapes() > 1)
      b.compound->calculateLocalInertia(b.mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_STATIC_OBJECT));
    body.setMassProps(b.mass, inertia);
    body.updateInertiaTensor();
    // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state a formerly
    // kinematic body is in.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    // Swept collision for bodies fast enough to skip their own thickness in a step.
    btVector3 min, max;
    b.compound->getAabb(btTransform::getIdentity(), min, max);
    btVector3 half = (max - min) * 0.5f;
    // With bounds of 1 x 0.2 x 2 the halves are 0.5, 0.1 and 1, so the thinnest is 0.1: motion
    // beyond 0.1 in a step is swept, with a sphere of radius 0.08.
    float thinnest = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(thinnest > 0 ? thinnest : 0);
    body.setCcdSweptSphereRadius(thinnest * 0.8f);
  }
  int flags = body.getFlags();
  body.setFlags(b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
  body.setGravity(b.useGravity ? bullet_.world().getGravity() : btVector3(0, 0, 0));
}

void PhysicsRegistry::linkBody(BodyRecord& b) {
  if (b.inWorld || !b.enabled) return;
  bullet_.world().addRigidBody(b.body.get(), static_cast<int>(layerBit(b.layer)),
                               static_cast<int>(layers_.mask(b.layer)));
  // addRigidBody hands world gravity to every dynamic body; ours may have it off.
  if (!b.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsRegistry::unlinkBody(BodyRecord& b) {
  if (!b.inWorld) return;
  bullet_.world().removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsRegistry::rebuildBody(BodyRecord& b) {
  bool wasIn = b.inWorld;
  unlinkBody(b);
  // A fresh compound: the old one may still be referenced by cached contact algorithms until
  // the body is out of the world, which it now is.
  auto compound = std::make_unique<btCompoundShape>();
  b.children.clear();
  for (ColliderRecord* c : b.colliders) {
    c->childIndex = -1;
    if (!c->object) c->inWorld = false;
    if (c->trigger || !c->enabled) continue;
    // Has to equal the position in the compound, as resolve and setColliderPose use it. A solid, a
    // trigger and another solid, all enabled, get 0, -1 and 1.
    c->childIndex = static_cast<int>(b.children.size());
    compound->addChildShape(toBt(c->pose) * shapeOffset(c->shape, c->scale), c->btShape.get());
    b.children.push_back(c);
  }
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  ++b.geometry;
  applyMass(b);
  if (wasIn || b.enabled) linkBody(b);
  for (ColliderRecord* c : b.children) c->inWorld = b.inWorld;
}

void PhysicsRegistry::setBodyPose(BodyRecord& b, const Pose& pose) {
  btRigidBody& body = *b.body;
  btTransform t = toBt(pose);
  bool jump = (t.getOrigin() - body.getWorldTransform().getOrigin()).length() > kKinematicJumpUnits;
  body.setWorldTransform(t);
  ++b.geometry;
  // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
  // transforms. A move of 1.5 units leaves the gap, so the body pushes what it meets; one of 3
  // units closes it and gives no speed.
  if (!b.kinematic || jump) {
    // A placed body starts from rest where it was put.
    body.setInterpolationWorldTransform(t);
    if (!b.kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      body.activate(true);
    }
  }
  if (b.inWorld) bullet_.world().updateSingleAabb(&body);
  followBody(b);
}

void PhysicsRegistry::setBodyKinematic(BodyRecord& b, bool kinematic) {
  if (b.kinematic == kinematic) return;
  bool wasIn = b.inWorld;
  // Out of the world while flags and mass change, so Bullet forms its pairs anew for the new kind
  // of body.
  unlinkBody(b);
  b.kinematic = kinematic;
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  applyMass(b);
  if (wasIn) linkBody(b);
}

void PhysicsRegistry::setBodyGravity(BodyRecord& b, bool useGravity) {
  if (b.useGravity == useGravity) return;
  b.useGravity = useGravity;
  applyMass(b);
  b.body->activate(true);
}

void PhysicsRegistry::setBodyMass(BodyRecord& b, float mass) {
  b.mass = std::max(mass, 1e-4f);
  applyMass(b);
}

void PhysicsRegistry::setBodyEnabled(BodyRecord& b, bool enabled) {
  if (b.enabled == enabled) return;
  b.enabled = enabled;
  if (enabled) {
    linkBody(b);
    b.body->activate(true);
  } else {
    unlinkBody(b);
  }
  for (ColliderRecord* c : b.colliders) {
    if (c->object) {
      if (wantsWorld(*c)) {
        // followBody passes over unlinked triggers, so the object may still be where the body was
        // before; it is placed first and linked after.
        c->object->setWorldTransform(objectTransform(*c));
        link(*c);
      } else {
        unlink(*c);
      }
    } else {
      c->inWorld = b.inWorld && c->enabled;
    }
  }
}

void PhysicsRegistry::setBodyLayer(BodyRecord& b, int layer) {
  layer = std::clamp(layer, 0, kLayerCount - 1);
  if (b.layer == layer) return;
  b.layer = layer;
  if (b.inWorld) {
    unlinkBody(b);
    linkBody(b);
  }
}

void PhysicsRegistry::followBody(BodyRecord& b) {
  for (ColliderRecord* c : b.colliders) {
    if (!c->object || !c->inWorld) continue;
    c->object->setWorldTransform(objectTransform(*c));
    bullet_.world().updateSingleAabb(c->object.get());
  }
}

void PhysicsRegistry::followAwakeBodies() {
  bodies_.forEach([&](BodyRecord& b) {
    // A sleeping body is not being moved by the step, so its triggers can stay. Kinematic bodies
    // count as active, being barred from deactivation.
    if (b.inWorld && b.body->isActive()) followBody(b);
  });
}

void PhysicsRegistry::wakeAround(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!object->isStaticOrKinematicObject()) object->activate(true);
      return true;
    }
  } waker;
  bullet_.broadphase().aabbTest(min, max, waker);
}

ColliderRecord* PhysicsRegistry::resolve(const btCollisionObject* object, int child) const {
  if (!object) return nullptr;
  auto kind = static_cast<ObjectKind>(object->getUserIndex());
  if (kind == ObjectKind::Collider) return static_cast<ColliderRecord*>(object->getUserPointer());
  if (kind != ObjectKind::Body) return nullptr;
  auto* b = static_cast<BodyRecord*>(object->getUserPointer());
  // Without a usable child index the collider is certain only if the body has a single child; with
  // two or more the answer is null.
  if (child >= 0 && child < static_cast<int>(b->children.size())) return b->children[child];
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

ColliderRecord& PhysicsRegistry::addBareCollider() {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *record;
  c.seq = nextSeq_++;
  c.id = colliders_.insert(std::move(record));
  return c;
}

// Unlike removeCollider it takes controller capsules too, but it does not touch a body's list or
// triggers_, so the record must be in neither.
void PhysicsRegistry::dropCollider(ColliderRecord& c) {
  unlink(c);
  colliders_.take(c.id);
}

}  // namespace platform
