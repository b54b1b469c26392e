#pragma once

// Private to platform/physics: what the world keeps per collider, body and controller.
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsData.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

/// Stored in btCollisionObject::userIndex to say what its user pointer is.
enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 };

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

struct BodyRecord;
struct ControllerRecord;

struct ColliderRecord {
  ColliderId id;
  uint64_t seq = 0;  ///< creation order, never reused: the stable order of events
  ShapeDesc shape;
  Pose pose;         ///< world pose, or relative to the body when attached
  glm::vec3 scale{1.0f};
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  uint64_t userTag = 0;
  BodyRecord* body = nullptr;
  ControllerRecord* controller = nullptr;  ///< set on a controller's own capsule
  std::unique_ptr<btCollisionShape> btShape;
  /// Its own object: a static collider, a trigger (static or following a body) or a capsule.
  /// Solid colliders of a body have none: they are children of the body's compound.
  std::unique_ptr<btCollisionObject> object;
  int childIndex = -1;
  bool inWorld = false;
  /// Bumped when its own object is rebuilt: with the object's update revision, what says a
  /// trigger test's answer from an earlier step still holds.
  uint32_t geometry = 0;
};

struct BodyRecord {
  BodyId id;
  uint64_t seq = 0;
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  bool enabled = true;
  int layer = 0;
  uint64_t userTag = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> colliders;  ///< attached colliders, attach order
  std::vector<ColliderRecord*> children;   ///< compound child index -> collider
  bool inWorld = false;
  /// Bumped when the compound is rebuilt, a part moves within it or the body is placed by code.
  uint32_t geometry = 0;
};

struct ControllerRecord {
  ControllerId id;
  ColliderRecord* collider = nullptr;  ///< the capsule, owned by the collider table
  ControllerDesc desc;
  glm::vec3 velocity{0.0f};
  bool grounded = false;
  std::function<bool(ColliderId)> ignore;
  std::vector<ColliderId> crossedTriggers;  ///< met by sweeps since the last step
};

}  // namespace platform
