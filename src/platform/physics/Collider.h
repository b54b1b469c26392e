#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/physics/PhysicsData.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;

/// Base of every collider component. A collider follows its object's transform (position,
/// rotation and scale); its object's layer is its collision layer. One on a child of an object
/// with a Rigidbody belongs to that body. Without a PhysicsSystem in the engine it does nothing.
class Collider : public Component {
 public:
  /// Centre of the shape in the object's local space, units.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  /// A trigger reports overlaps instead of blocking.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  /// The body this collider belongs to, if any (the nearest Rigidbody up the hierarchy).
  Ref<Rigidbody> attachedRigidbody() const;

  /// True for the character controller, whose capsule is not an ordinary collider.
  virtual bool isController() const { return false; }
  /// The primitive, in local units before the object's scale (a plain collider: a unit box).
  virtual ShapeDesc shapeDesc() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// Derived setters call this after changing the shape.
  void shapeChanged();
  /// The system this collider is registered with (none without one, or before its awake).
  PhysicsSystem* system() const { return system_; }

 private:
  friend class PhysicsSystem;

  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  PhysicsSystem* system_ = nullptr;
  ColliderId id_;
  bool live_ = false;  ///< enabled in the world: between onEnable and onDisable
  Ref<Rigidbody> body_;
  uint64_t poseVersion_ = 0;
  int appliedLayer_ = -1;
  Pose appliedPose_;
  Vec3 appliedScale_{1.0f};
};

}  // namespace platform
