#pragma once

#include "platform/physics/PhysicsData.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

/// The physics of one scene: static colliders, rigid bodies (dynamic or kinematic, each a
/// compound of its colliders), trigger volumes, character controllers and queries.
/// Everything is addressed by handles; a stale handle is ignored by setters and reads as empty.
/// Changes made between steps (also from inside event handlers) take effect by the next step.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Units per second squared; default (0, -9.81, 0).
  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;

  /// Collision matrix: whether two layers (0..31) meet; every pair does by default.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  /// Advances the world by one fixed step of kFixedStepSeconds and returns the trigger pairs
  /// that began or ended in it: every leave first, then every enter, each in the creation order
  /// of the trigger and then of the other collider.
  std::vector<TriggerEvent> step();

  /// Colliders in a trigger pair with `id` as of the last step (what its removal would end).
  std::vector<ColliderId> triggerPartners(ColliderId id) const;

  // Colliders
  ColliderId addCollider(const ColliderDesc& desc);
  void removeCollider(ColliderId id);
  bool contains(ColliderId id) const;
  /// World pose (static) or pose relative to the body; a new scale rebuilds the shape.
  void setColliderPose(ColliderId id, const Pose& pose, glm::vec3 scale);
  void setColliderShape(ColliderId id, const ShapeDesc& shape);
  void setColliderEnabled(ColliderId id, bool enabled);
  void setColliderTrigger(ColliderId id, bool trigger);
  void setColliderLayer(ColliderId id, int layer);
  /// Puts the collider on a body (pose relative to it) or, with no body, makes it static.
  void setColliderBody(ColliderId id, BodyId body, const Pose& pose);
  BodyId colliderBody(ColliderId id) const;
  uint64_t colliderTag(ColliderId id) const;
  bool colliderIsTrigger(ColliderId id) const;
  /// World-space bounds of an enabled collider (min, max); nullopt when out of the world.
  std::optional<std::pair<glm::vec3, glm::vec3>> colliderBounds(ColliderId id) const;

  // Rigid bodies
  BodyId addBody(const BodyDesc& desc);
  /// The body's colliders stay as static colliders where they are.
  void removeBody(BodyId id);
  bool contains(BodyId id) const;
  /// A dynamic body is teleported there at rest; a kinematic one moves there during the next
  /// step (pushing what is in the way), unless it jumps more than 2 units, which places it.
  void setBodyPose(BodyId id, const Pose& pose);
  Pose bodyPose(BodyId id) const;
  void setBodyKinematic(BodyId id, bool kinematic);
  bool bodyKinematic(BodyId id) const;
  void setBodyGravity(BodyId id, bool useGravity);
  /// kg; at least 0.0001.
  void setBodyMass(BodyId id, float mass);
  /// A disabled body and its colliders leave the world; its pose and velocity are kept.
  void setBodyEnabled(BodyId id, bool enabled);
  void setBodyLayer(BodyId id, int layer);
  /// Units per second.
  void setBodyVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 bodyVelocity(BodyId id) const;
  /// Radians per second about each world axis.
  void setBodyAngularVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 bodyAngularVelocity(BodyId id) const;
  /// Newtons at the body's pivot, applied during the next step only.
  void addForce(BodyId id, glm::vec3 force);
  /// Newton-seconds at the body's pivot, changing its velocity at once.
  void addImpulse(BodyId id, glm::vec3 impulse);
  /// False once a resting dynamic body has fallen asleep (kinematic bodies never sleep).
  bool bodyAwake(BodyId id) const;
  void wakeBody(BodyId id);
  uint64_t bodyTag(BodyId id) const;

  // Character controllers
  ControllerId addController(const ControllerDesc& desc);
  void removeController(ControllerId id);
  /// The controller's capsule as a collider (what triggers and queries report).
  ColliderId controllerCollider(ControllerId id) const;
  /// Shape and settings (the position field is ignored); a new radius or height rebuilds it.
  void configureController(ControllerId id, const ControllerDesc& desc);
  ControllerDesc controllerDesc(ControllerId id) const;
  /// A disabled controller is out of the world and does not move.
  void setControllerEnabled(ControllerId id, bool enabled);
  /// Places the pivot there, without sweeping (a teleport).
  void setControllerPosition(ControllerId id, glm::vec3 pivot);
  glm::vec3 controllerPosition(ControllerId id) const;
  /// Colliders the controller passes through and never pairs with (its own object's).
  void setControllerIgnore(ControllerId id, std::function<bool(ColliderId)> ignore);
  /// Moves by `motion` (units) with collide-and-slide; `frameSeconds` turns the distance made
  /// into the reported velocity. Each collider touched is reported once to `onHit`, after the
  /// capsule has come to rest and before the call returns.
  MoveResult moveController(ControllerId id, glm::vec3 motion, float frameSeconds,
                            const std::function<void(const ControllerContact&)>& onHit = {});
  bool controllerGrounded(ControllerId id) const;
  glm::vec3 controllerVelocity(ControllerId id) const;

  // Queries. Distances are in units; an infinite one is cut at 10000.
  /// Closest hit along the ray.
  std::optional<QueryHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter = {}) const;
  /// Closest hit of a sphere swept along the direction.
  std::optional<QueryHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, const QueryFilter& filter = {}) const;
  /// Colliders overlapping the sphere, in creation order.
  std::vector<ColliderId> overlapSphere(glm::vec3 center, float radius,
                                        const QueryFilter& filter = {}) const;
  bool checkSphere(glm::vec3 center, float radius, const QueryFilter& filter = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
