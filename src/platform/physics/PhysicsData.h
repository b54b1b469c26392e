#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>

namespace platform {

/// Handles into a PhysicsWorld: a slot index plus a generation, so a handle to a removed and
/// reused slot reads as stale instead of reaching the new occupant. A default handle is "none".
template <class Tag>
struct PhysicsHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means none

  explicit operator bool() const { return generation != 0; }
  bool operator==(const PhysicsHandle&) const = default;
};

using ColliderId = PhysicsHandle<struct ColliderTag>;
using BodyId = PhysicsHandle<struct BodyTag>;
using ControllerId = PhysicsHandle<struct ControllerTag>;

/// Number of collision layers; a layer is 0..31 and a layer mask has one bit per layer.
constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;
/// "The default layers": every layer but 2, which the scenes use for objects that queries skip.
constexpr uint32_t kDefaultLayers = ~(1u << 2);

/// The fixed physics step, seconds.
constexpr float kFixedStepSeconds = 0.02f;

/// Constrains a layer to 0..31.
inline uint32_t layerBit(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

/// World (or body-relative) placement without scale.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ShapeType { Box, Sphere, Capsule };

/// A primitive in the local space of its object (before the object's scale).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 center{0.0f};  ///< offset from the object's pivot, local units
  glm::vec3 size{1.0f};    ///< box: full extents, local units
  float radius = 0.5f;     ///< sphere and capsule radius, local units
  float height = 2.0f;     ///< capsule length including both caps, local units
  int axis = 1;            ///< capsule axis: 0 x, 1 y, 2 z
};

/// A collider to add. Without `body` it is a static collider placed at `pose` in the world;
/// with `body` it belongs to that body and `pose` is its placement relative to the body.
struct ColliderDesc {
  ShapeDesc shape;
  Pose pose;
  glm::vec3 scale{1.0f};  ///< the object's scale, applied to the shape in its local space
  BodyId body;
  int layer = 0;          ///< collision layer of a static collider; a body's colliders use the body's
  bool trigger = false;
  bool enabled = true;
  uint64_t userTag = 0;   ///< opaque value handed back in hits and events
};

struct BodyDesc {
  Pose pose;
  float mass = 1.0f;            ///< kg
  bool kinematic = false;
  bool useGravity = true;
  bool enabled = true;
  int layer = 0;
  float linearDamping = 0.0f;   ///< per second
  float angularDamping = 0.05f; ///< per second
  uint64_t userTag = 0;
};

/// A capsule moved by collide-and-slide. The capsule stays upright whatever the object's rotation.
struct ControllerDesc {
  glm::vec3 position{0.0f};        ///< the object's pivot, world units
  glm::vec3 center{0.0f};          ///< capsule centre relative to the pivot, world axes, units
  float radius = 0.5f;             ///< units
  float height = 2.0f;             ///< full height including caps, units (at least 2 × radius)
  float skinWidth = 0.08f;         ///< gap kept from surfaces, units
  float stepOffset = 0.3f;         ///< highest step climbed without jumping, units
  float slopeLimitDegrees = 45.0f; ///< steepest walkable slope
  int layer = 0;
  bool enabled = true;
  uint64_t userTag = 0;
};

enum class TriggerQuery { Include, Ignore };

/// Which colliders a query may report.
struct QueryFilter {
  uint32_t layerMask = kDefaultLayers;
  TriggerQuery triggers = TriggerQuery::Include;
  /// Colliders for which this returns true are passed over (a probe starting inside its owner).
  std::function<bool(ColliderId)> skip;
};

/// What a ray or sphere cast hit.
struct QueryHit {
  ColliderId collider;
  BodyId body;            ///< the body the collider belongs to, if any
  uint64_t colliderTag = 0;
  uint64_t bodyTag = 0;
  glm::vec3 point{0.0f};  ///< world units
  glm::vec3 normal{0.0f}; ///< unit, facing the query
  float distance = 0.0f;  ///< along the query direction, units
};

enum class TriggerPhase { Enter, Leave };

/// One change of a trigger pair found by a step. `trigger` is a trigger collider; `other` is the
/// collider it meets (also a trigger when both are). Tags stay valid after a collider is removed.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId trigger;
  ColliderId other;
  uint64_t triggerTag = 0;
  uint64_t otherTag = 0;
};

/// A collider touched during a controller move.
struct ControllerContact {
  ColliderId collider;
  BodyId body;
  uint64_t colliderTag = 0;
  uint64_t bodyTag = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 moveDirection{0.0f};  ///< unit direction of the whole move
  float moveLength = 0.0f;        ///< length of the whole requested move, units
};

/// Outcome of a controller move.
struct MoveResult {
  glm::vec3 position{0.0f};   ///< pivot after the move, world units
  glm::vec3 velocity{0.0f};   ///< travelled distance / frame time, units per second
  bool grounded = false;      ///< touched walkable ground below during the move
  bool sides = false;         ///< touched something sideways
  bool above = false;         ///< touched something overhead
};

}  // namespace platform
