#pragma once

// Private to platform/physics.
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/SlotMap.h"

namespace platform {

/// Owns every collider and body record and keeps the Bullet world in step with them:
/// which objects are in it, their shapes, poses, flags and layer filters.
class PhysicsRegistry {
 public:
  explicit PhysicsRegistry(BulletWorld& bullet);
  ~PhysicsRegistry();
  PhysicsRegistry(const PhysicsRegistry&) = delete;
  PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

  const LayerMatrix& layers() const { return layers_; }
  /// Counts changes of the layer matrix.
  uint32_t layersRevision() const { return layersRevision_; }
  void setLayersCollide(int a, int b, bool collide);

  ColliderRecord* collider(ColliderId id) const { return colliders_.get(id); }
  BodyRecord* body(BodyId id) const { return bodies_.get(id); }

  ColliderId addCollider(const ColliderDesc& desc);
  void removeCollider(ColliderId id);
  void setColliderPose(ColliderRecord& c, const Pose& pose, glm::vec3 scale);
  void setColliderShape(ColliderRecord& c, const ShapeDesc& shape);
  void setColliderEnabled(ColliderRecord& c, bool enabled);
  void setColliderTrigger(ColliderRecord& c, bool trigger);
  void setColliderLayer(ColliderRecord& c, int layer);
  /// Moves a collider onto a body (pose relative to it) or, with null, makes it static (world pose).
  void attach(ColliderRecord& c, BodyRecord* body, const Pose& pose);

  BodyId addBody(const BodyDesc& desc);
  /// Its colliders stay, as static colliders where they are.
  void removeBody(BodyId id);
  void setBodyPose(BodyRecord& b, const Pose& pose);
  void setBodyKinematic(BodyRecord& b, bool kinematic);
  void setBodyGravity(BodyRecord& b, bool useGravity);
  void setBodyMass(BodyRecord& b, float mass);
  void setBodyEnabled(BodyRecord& b, bool enabled);
  void setBodyLayer(BodyRecord& b, int layer);

  /// A collider record with only its id and creation order set (a controller's capsule).
  ColliderRecord& addBareCollider();
  void dropCollider(ColliderRecord& c);
  void link(ColliderRecord& c);
  void unlink(ColliderRecord& c);

  /// Trigger colliders of bodies move with their bodies (after a step or a teleport).
  void followBody(BodyRecord& b);
  void followAwakeBodies();

  /// The collider behind a hit on `object`; `child` is the compound child index, if known.
  ColliderRecord* resolve(const btCollisionObject* object, int child) const;
  /// The layer a collider meets others with (a body's solid colliders take the body's).
  int layerOf(const ColliderRecord& c) const;

  /// Every trigger collider, in creation order.
  const std::vector<ColliderRecord*>& triggers() const { return triggers_; }
  template <class F>
  void forEachBody(F&& f) const { bodies_.forEach(f); }

 private:
  bool wantsWorld(const ColliderRecord& c) const;
  void buildShape(ColliderRecord& c);
  void buildObject(ColliderRecord& c);
  btTransform objectTransform(const ColliderRecord& c) const;
  /// Re-reads a collider's state: in or out of the world, own object or compound child.
  void refresh(ColliderRecord& c);
  void rebuildBody(BodyRecord& b);
  void applyMass(BodyRecord& b);
  void linkBody(BodyRecord& b);
  void unlinkBody(BodyRecord& b);
  void wakeAround(const btVector3& min, const btVector3& max);
  void noteTrigger(ColliderRecord& c);

  BulletWorld& bullet_;
  LayerMatrix layers_;
  uint32_t layersRevision_ = 0;
  SlotMap<ColliderRecord, ColliderId> colliders_;
  SlotMap<BodyRecord, BodyId> bodies_;
  std::vector<ColliderRecord*> triggers_;
  uint64_t nextSeq_ = 1;
};

}  // namespace platform
