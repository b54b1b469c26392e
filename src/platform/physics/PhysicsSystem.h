#pragma once

#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/System.h"

#include <cmath>
#include <optional>
#include <vector>

namespace platform {

class CharacterController;
class Collider;
class Component;
class Engine;
class Rigidbody;
struct CollisionFlags;

/// What a query hit.
struct RaycastHit {
  Ref<Collider> collider;
  /// The hit collider's body, if any.
  Ref<Rigidbody> rigidbody;
  /// The body's object when there is a body, else the collider's own.
  ObjectRef object;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

/// The physics of the engine's scene: owns the world, keeps it in step with the physics
/// components (polling each object's transform version), runs the fixed step, writes dynamic
/// bodies back to their transforms, and dispatches the step's trigger events to the components
/// of both objects (and of the bodies' objects), leaves before enters. Events are collected
/// first; before each call the receiving object and component are checked again, so handlers may
/// deactivate, create, teleport or switch bodies freely: changes reach the world by the next step.
/// A scene file may hold a "physics" section: {"gravity": [x, y, z],
/// "ignoreLayerCollisions": [[a, b], ...]}.
class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;

  PhysicsWorld& world() { return world_; }

  /// Units per second squared; default (0, -9.81, 0).
  void setGravity(Vec3 gravity) { world_.setGravity(gravity); }
  Vec3 gravity() const { return world_.gravity(); }
  void setLayersCollide(int a, int b, bool collide) { world_.setLayersCollide(a, b, collide); }
  bool layersCollide(int a, int b) const { return world_.layersCollide(a, b); }

  /// Closest hit along a ray. `ignore`: an object whose colliders (its children's too) are
  /// passed over. An infinite distance reaches 10000 units.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                    uint32_t layerMask = kDefaultLayers,
                                    TriggerQuery triggers = TriggerQuery::Include,
                                    ObjectRef ignore = nullptr);
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                       float maxDistance = INFINITY,
                                       uint32_t layerMask = kDefaultLayers,
                                       TriggerQuery triggers = TriggerQuery::Include,
                                       ObjectRef ignore = nullptr);
  bool checkSphere(Vec3 center, float radius, uint32_t layerMask = kDefaultLayers,
                   TriggerQuery triggers = TriggerQuery::Include, ObjectRef ignore = nullptr);
  /// Colliders overlapping the sphere, in creation order.
  std::vector<Ref<Collider>> overlapSphere(Vec3 center, float radius,
                                           uint32_t layerMask = kDefaultLayers,
                                           TriggerQuery triggers = TriggerQuery::Include,
                                           ObjectRef ignore = nullptr);

  /// Brings the world up to date with moved transforms and changed components (done before
  /// every step, query and controller move).
  void syncTransforms();

  void physicsStep(Engine& engine, float dt) override;
  void sceneUnloading(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;

  // Called by the physics components.
  void add(Collider& c);
  void remove(Collider& c);
  void setActive(Collider& c, bool active);
  void reshape(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void setActive(Rigidbody& b, bool active);
  void configure(Rigidbody& b);
  CollisionFlags move(CharacterController& cc, Vec3 motion);
  void configure(CharacterController& cc);

 private:
  Collider* colliderOf(uint64_t tag) const;
  Collider* colliderOf(ColliderId id) const { return colliderOf(world_.colliderTag(id)); }
  QueryFilter filter(uint32_t layerMask, TriggerQuery triggers, ObjectRef ignore) const;
  RaycastHit toHit(const QueryHit& hit) const;
  /// Brings a collider's body, pose and layer up to date; without `recheck` only when its
  /// transform or layer changed since the last time.
  void place(Collider& c, bool recheck);
  void placeController(CharacterController& cc);
  void writeBack();
  void dispatch(const std::vector<TriggerEvent>& events);
  /// Hands one trigger change to the components of `toTag`'s object and of its body's object.
  void deliver(uint64_t toTag, uint64_t otherTag, bool enter);
  void deliverHit(Ref<CharacterController> self, const ControllerContact& contact);

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  bool structureDirty_ = false;
  bool unloading_ = false;
};

}  // namespace platform
