/*
 * Mirrors the engine's colliders, rigid bodies and character controllers into a PhysicsWorld and
 * carries results back. Components are identified in the world by a 64-bit tag packed from their
 * handle, so hits and events come back as tags and are looked up again before use. Changes are
 * found by polling: each component remembers the transform version last exchanged with the world,
 * and syncTransforms pushes those whose version differs. A step syncs, simulates, writes dynamic
 * bodies back and then runs trigger handlers; controller moves and queries also sync first.
 * Handlers may destroy objects, so delivery works from tags and refs.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Index in the high 32 bits, generation in the low 32; colliderOf unpacks the same layout. Index 3
// with generation 2 gives 0x0000000300000002.
uint64_t tagOf(const Component& c) {
  return (uint64_t(c.handle().index) << 32) | c.handle().generation;
}

// A quaternion and its negation are the same rotation, so the dot product is compared by
// magnitude: 1 and -1 both count as equal. A NaN position fails the length test, which
// add(Collider&) uses to force the first placement.
bool near(const Pose& a, const Pose& b) {
  return glm::length(a.position - b.position) < 1e-5f &&
         std::abs(std::abs(glm::dot(a.rotation, b.rotation)) - 1.0f) < 1e-6f;
}

/// Alive, active and enabled, as a receiver of events must be.
bool receives(const Component& c) {
  return !c.object().isBeingDestroyed() && c.isActiveAndEnabled();
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) { addPhysicsSection(engine); }

// The engine runs every component's onDestroy (which unregisters it) before its systems go.
PhysicsSystem::~PhysicsSystem() = default;

Collider* PhysicsSystem::colliderOf(uint64_t tag) const {
  Handle h{uint32_t(tag >> 32), uint32_t(tag)};
  // The generation makes a tag of a destroyed component fail the lookup, and the cast turns a
  // component of another kind into null, so callers must handle null.
  return dynamic_cast<Collider*>(engine_.store().components.get(h));
}

// Components ------------------------------------------------------------------------------------

void PhysicsSystem::add(Collider& c) {
  colliders_.push_back(&c);
  // Set before configure, which reads live_ for the controller's enabled flag.
  c.live_ = c.isActiveAndEnabled();
  if (c.isController()) {
    configure(static_cast<CharacterController&>(c));
    return;
  }
  ColliderDesc d;
  d.shape = c.shapeDesc();
  d.trigger = c.isTrigger_;
  d.enabled = c.live_;
  d.layer = c.object().layer();
  d.userTag = tagOf(c);
  c.id_ = world_.addCollider(d);
  c.appliedLayer_ = d.layer;
  c.appliedPose_.position = Vec3(NAN);  // nothing placed yet
  // The description above carries no pose or scale, so this call supplies them, and the body if
  // there is one.
  place(c, true);
}

void PhysicsSystem::remove(Collider& c) {
  // A collider going away ends its trigger pairs now, while it can still be handed over.
  if (!unloading_ && c.id_) {
    // Must run before the world and the list drop the collider, because deliver finds both sides
    // by tag. Only the partner is told; the departing collider gets no exit call of its own.
    for (ColliderId partner : world_.triggerPartners(c.id_)) {
      Collider* other = colliderOf(partner);
      if (other && other != &c && other->live_) deliver(tagOf(*other), tagOf(c), false);
    }
  }
  if (c.isController())
    world_.removeController(static_cast<CharacterController&>(c).controller_);
  else
    world_.removeCollider(c.id_);
  c.id_ = {};
  std::erase(colliders_, &c);
}

void PhysicsSystem::setActive(Collider& c, bool active) {
  c.live_ = active;
  if (c.isController()) {
    configure(static_cast<CharacterController&>(c));
    return;
  }
  // Placed before it is enabled, so it enters the world at its current pose and on its current
  // body.
  if (active) place(c, true);
  world_.setColliderEnabled(c.id_, active);
}

void PhysicsSystem::reshape(Collider& c) {
  if (c.isController()) {
    configure(static_cast<CharacterController&>(c));
    return;
  }
  world_.setColliderShape(c.id_, c.shapeDesc());
  world_.setColliderTrigger(c.id_, c.isTrigger_);
}

void PhysicsSystem::place(Collider& c, bool recheck) {
  Transform& t = c.transform();
  int layer = c.object().layer();
  // The version and layer don't show that a Rigidbody was added or removed above this object;
  // callers pass recheck for that case.
  if (!recheck && t.version() == c.poseVersion_ && layer == c.appliedLayer_) return;
  c.poseVersion_ = t.version();
  if (layer != c.appliedLayer_) {
    world_.setColliderLayer(c.id_, layer);
    c.appliedLayer_ = layer;
  }
  Ref<Rigidbody> body = c.object().getComponentInParent<Rigidbody>();
  if (body && !body->id_) body = nullptr;  // not awake yet: it attaches us when it is
  Pose pose{t.position(), t.rotation()};
  if (body) {
    Transform& bt = body->transform();
    Quat inverse = glm::inverse(bt.rotation());
    // World offset turned into the body's axes; the body's scale is not divided out. With the body
    // at (10, 0, 0) turned 90 degrees about y, a collider at (10, 0, -2) has offset (0, 0, -2) and
    // local position (2, 0, 0).
    pose = {inverse * (t.position() - bt.position()), inverse * t.rotation()};
  }
  Vec3 scale = t.lossyScale();
  // A change of body falls through to setColliderPose below, since attaching passes no scale.
  if (body != c.body_) {
    c.body_ = body;
    world_.setColliderBody(c.id_, body ? body->id_ : BodyId{}, pose);
  } else if (near(pose, c.appliedPose_) && scale == c.appliedScale_) {
    // A collider riding on a moving body gets a new transform version but keeps the same relative
    // pose, so nothing is sent to the world.
    return;
  }
  world_.setColliderPose(c.id_, pose, scale);
  c.appliedPose_ = pose;
  c.appliedScale_ = scale;
}

void PhysicsSystem::add(Rigidbody& b) {
  bodies_.push_back(&b);
  BodyDesc d;
  d.pose = {b.transform().position(), b.transform().rotation()};
  d.mass = b.mass_;
  d.kinematic = b.isKinematic_;
  d.useGravity = b.useGravity_;
  d.enabled = b.isActiveAndEnabled();
  d.layer = b.object().layer();
  d.userTag = tagOf(b);
  b.id_ = world_.addBody(d);
  b.appliedLayer_ = d.layer;
  b.writtenVersion_ = b.transform().version();
  // Makes the next sync recheck every collider, so those under this object join the body although
  // their own transforms have not changed.
  structureDirty_ = true;
}

void PhysicsSystem::remove(Rigidbody& b) {
  world_.removeBody(b.id_);
  // An empty id makes place treat this component as no body, even while it can still be found in
  // the hierarchy.
  b.id_ = {};
  std::erase(bodies_, &b);
  structureDirty_ = true;
}

void PhysicsSystem::setActive(Rigidbody& b, bool active) { world_.setBodyEnabled(b.id_, active); }

void PhysicsSystem::configure(Rigidbody& b) {
  world_.setBodyMass(b.id_, b.mass_);
  world_.setBodyGravity(b.id_, b.useGravity_);
  world_.setBodyKinematic(b.id_, b.isKinematic_);
}

// Runs on creation, on changes and in every sync. The first call creates the controller; later
// ones send the settings only if they differ from applied_.
void PhysicsSystem::configure(CharacterController& cc) {
  Transform& t = cc.transform();
  // Absolute values keep a mirrored object from giving a negative radius or height.
  Vec3 s = glm::abs(t.lossyScale());
  ControllerDesc d;
  d.position = t.position();
  d.center = t.rotation() * (cc.center() * s);
  // The wider horizontal scale wins: scale (2, 3, 1) with radius 0.5 and height 2 gives radius 1
  // and height 6.
  d.radius = cc.radius_ * std::max(s.x, s.z);
  d.height = cc.height_ * s.y;
  d.skinWidth = cc.skinWidth_;
  d.stepOffset = cc.stepOffset_;
  d.slopeLimitDegrees = cc.slopeLimit_;
  d.layer = cc.object().layer();
  d.enabled = cc.live_;
  d.userTag = tagOf(cc);
  if (!cc.controller_) {
    cc.controller_ = world_.addController(d);
    // The capsule is a collider too, so with this id and the tag above, trigger partners and query
    // hits resolve to the controller component.
    cc.id_ = world_.controllerCollider(cc.controller_);
    // Its own object's colliders (a trigger capsule, ragdoll parts) never stop or meet it.
    CharacterController* self = &cc;
    world_.setControllerIgnore(cc.controller_, [this, self](ColliderId id) {
      Collider* c = colliderOf(id);
      return c && within(c->object(), self->object());
    });
    // The description already held this position, so placeController below has nothing to do.
    cc.writtenVersion_ = t.version();
  } else {
    // Position is left out of the comparison because placeController handles it through the
    // transform version.
    const ControllerDesc& a = cc.applied_;
    if (d.center != a.center || d.radius != a.radius || d.height != a.height ||
        d.skinWidth != a.skinWidth || d.stepOffset != a.stepOffset ||
        d.slopeLimitDegrees != a.slopeLimitDegrees || d.layer != a.layer || d.enabled != a.enabled)
      world_.configureController(cc.controller_, d);
  }
  cc.applied_ = d;
  placeController(cc);
}

void PhysicsSystem::placeController(CharacterController& cc) {
  Transform& t = cc.transform();
  // Equal also after move, which records the version it wrote; only a transform changed by other
  // code repositions the controller.
  if (t.version() == cc.writtenVersion_) return;
  world_.setControllerPosition(cc.controller_, t.position());
  cc.writtenVersion_ = t.version();
}

}  // namespace platform

namespace platform {

// Stepping -----------------------------------------------------------------------------------

void PhysicsSystem::syncTransforms() {
  // Read and cleared in one go, so the full recheck happens once per structural change.
  bool all = std::exchange(structureDirty_, false);
  for (Rigidbody* b : bodies_) {
    Transform& t = b->transform();
    // Compared apart from the version, ahead of the continue below, so a layer change on a body
    // that has not moved still arrives.
    if (b->object().layer() != b->appliedLayer_) {
      b->appliedLayer_ = b->object().layer();
      world_.setBodyLayer(b->id_, b->appliedLayer_);
    }
    if (t.version() == b->writtenVersion_) continue;
    world_.setBodyPose(b->id_, {t.position(), t.rotation()});
    b->writtenVersion_ = t.version();
  }
  for (Collider* c : colliders_) {
    if (c->isController())
      configure(static_cast<CharacterController&>(*c));
    else
      place(*c, all);
  }
}

void PhysicsSystem::writeBack() {
  for (Rigidbody* b : bodies_) {
    // Kinematic bodies are driven by their transforms, and sleeping ones have not moved, so
    // neither is written back.
    if (b->isKinematic_ || !world_.bodyAwake(b->id_) || !b->isActiveAndEnabled()) continue;
    Pose pose = world_.bodyPose(b->id_);
    Transform& t = b->transform();
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    // Taken after both setters; otherwise the next sync would mistake the simulation's own result
    // for a teleport and call setBodyPose.
    b->writtenVersion_ = t.version();
  }
}

void PhysicsSystem::physicsStep(Engine&, float) {
  syncTransforms();
  std::vector<TriggerEvent> events = world_.step();
  // Before dispatch, so handlers see transforms that match the step that produced their events.
  writeBack();
  dispatch(events);
}

void PhysicsSystem::dispatch(const std::vector<TriggerEvent>& events) {
  for (const TriggerEvent& e : events) {
    // A pair with a destroyed collider was ended when it went.
    Collider* a = colliderOf(e.triggerTag);
    Collider* b = colliderOf(e.otherTag);
    if (!a || !b) continue;
    bool enter = e.phase == TriggerPhase::Enter;
    // Checked again here: an earlier handler of this step may have switched either off.
    if (enter && !(receives(*a) && receives(*b))) continue;
    deliver(e.triggerTag, e.otherTag, enter);
    // Looks both tags up afresh, so it does nothing if the first delivery destroyed either
    // collider.
    deliver(e.otherTag, e.triggerTag, enter);
  }
}

void PhysicsSystem::deliver(uint64_t toTag, uint64_t otherTag, bool enter) {
  Collider* to = colliderOf(toTag);
  if (!to) return;
  ObjectRef targets[2] = {to->gameObject(), nullptr};
  // The body's object is a second target only when it differs from the collider's own; otherwise
  // its components would be called twice.
  if (Rigidbody* body = to->body_.get(); body && &body->object() != &to->object())
    targets[1] = body->gameObject();
  for (ObjectRef& target : targets) {
    Object* o = target.get();
    if (!o) continue;
    for (Ref<Component>& ref : o->getComponents<Component>()) {
      // Looked up again before every call: a handler may have torn anything down.
      Component* c = ref.get();
      Collider* other = colliderOf(otherTag);
      // With the other collider gone there is nothing to hand over, so the remaining components
      // and targets are dropped as well.
      if (!other) return;
      // The order matters: target must be tested before o, a raw pointer that a handler may have
      // left dangling.
      if (!c || !target || o->isBeingDestroyed() || !o->activeInHierarchy() || !receives(*c)) continue;
      if (enter)
        engine_.call(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
      else
        engine_.call(*c, "onTriggerExit", [&] { c->onTriggerExit(*other); });
    }
  }
}

CollisionFlags PhysicsSystem::move(CharacterController& cc, Vec3 motion) {
  syncTransforms();
  // Collected during the sweep and delivered afterwards, so handlers run once the transform,
  // velocity and grounded state are final.
  std::vector<ControllerContact> contacts;
  MoveResult r = world_.moveController(cc.controller_, motion, engine_.time().deltaTime(),
                                       [&](const ControllerContact& c) { contacts.push_back(c); });
  Transform& t = cc.transform();
  t.setPosition(r.position);
  cc.writtenVersion_ = t.version();
  cc.grounded_ = r.grounded;
  cc.velocity_ = r.velocity;
  CollisionFlags flags{r.grounded, r.sides, r.above};
  // A handler may destroy the controller, so from here on it is reached through a ref, and the
  // flags to return are already in a local.
  Ref<CharacterController> self = cc.selfRef<CharacterController>();
  for (const ControllerContact& contact : contacts) deliverHit(self, contact);
  return flags;
}

void PhysicsSystem::deliverHit(Ref<CharacterController> self, const ControllerContact& contact) {
  Collider* hitCollider = colliderOf(contact.colliderTag);
  if (!self || !hitCollider) return;
  CharacterController& cc = *self;
  ControllerHit hit;
  hit.controller = self;
  hit.collider = hitCollider->selfRef<Collider>();
  hit.rigidbody = hitCollider->body_;
  hit.gameObject = hitCollider->gameObject();
  hit.point = contact.point;
  hit.normal = contact.normal;
  hit.moveDirection = contact.moveDirection;
  hit.moveLength = contact.moveLength;
  ObjectRef owner = cc.gameObject();
  for (Ref<Component>& ref : owner->getComponents<Component>()) {
    Component* c = ref.get();
    // Checked before each component, because the previous handler may have destroyed the
    // controller or its object.
    if (!self || !owner) return;
    if (c && receives(*c)) engine_.call(*c, "onControllerHit", [&] { c->onControllerHit(hit); });
  }
}

// Until the next scene is loaded, removed colliders send no exit calls to their partners.
void PhysicsSystem::sceneUnloading(Engine&) { unloading_ = true; }

void PhysicsSystem::sceneLoaded(Engine& engine) {
  unloading_ = false;
  // Without a settings asset, the world keeps its current gravity and layer matrix.
  if (auto settings = engine.assets().find<PhysicsSettings>(kPhysicsSettingsName))
    settings->applyTo(world_);
}

// Queries ------------------------------------------------------------------------------------

QueryFilter PhysicsSystem::filter(uint32_t layerMask, TriggerQuery triggers, ObjectRef ignore) const {
  QueryFilter f{layerMask, triggers, {}};
  if (ignore) {
    // The ref is resolved on every test; if the object is gone, nothing is skipped.
    f.skip = [this, ignore](ColliderId id) {
      Collider* c = colliderOf(id);
      Object* root = ignore.get();
      return c && root && within(c->object(), *root);
    };
  }
  return f;
}

RaycastHit PhysicsSystem::toHit(const QueryHit& q) const {
  RaycastHit hit;
  // If the tag no longer resolves, the refs stay empty while point, normal and distance are still
  // filled in.
  if (Collider* c = colliderOf(q.colliderTag)) {
    hit.collider = c->selfRef<Collider>();
    hit.rigidbody = c->body_;
    hit.object = c->body_ ? c->body_->gameObject() : c->gameObject();
  }
  hit.point = q.point;
  hit.normal = q.normal;
  hit.distance = q.distance;
  return hit;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, TriggerQuery triggers,
                                                 ObjectRef ignore) {
  syncTransforms();
  auto q = world_.raycast(origin, direction, maxDistance, filter(layerMask, triggers, ignore));
  if (!q) return std::nullopt;
  return toHit(*q);
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    TriggerQuery triggers, ObjectRef ignore) {
  syncTransforms();
  auto q = world_.sphereCast(origin, radius, direction, maxDistance,
                             filter(layerMask, triggers, ignore));
  if (!q) return std::nullopt;
  return toHit(*q);
}

bool PhysicsSystem::checkSphere(Vec3 center, float radius, uint32_t layerMask,
                                TriggerQuery triggers, ObjectRef ignore) {
  syncTransforms();
  return world_.checkSphere(center, radius, filter(layerMask, triggers, ignore));
}

std::vector<Ref<Collider>> PhysicsSystem::overlapSphere(Vec3 center, float radius,
                                                        uint32_t layerMask, TriggerQuery triggers,
                                                        ObjectRef ignore) {
  syncTransforms();
  std::vector<Ref<Collider>> out;
  for (ColliderId id : world_.overlapSphere(center, radius, filter(layerMask, triggers, ignore)))
    if (Collider* c = colliderOf(id)) out.push_back(c->selfRef<Collider>());
  return out;
}

}  // namespace platform
