#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// Where a move touched something.
struct CollisionFlags {
  bool below = false;
  bool sides = false;
  bool above = false;
};

/// An upright capsule moved by move() with collide-and-slide against the non-trigger colliders
/// of the layers its object's layer meets. It passes through triggers (and still reports the
/// ones it crosses), never collides with the colliders of its own object and children, climbs
/// steps up to stepOffset and slopes up to slopeLimit. Disabled, it neither collides nor moves.
class CharacterController : public Collider {
 public:
  /// Units (scaled by the object's larger horizontal scale); a change rebuilds the capsule.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Full height, units (scaled by the object's vertical scale).
  float height() const { return height_; }
  void setHeight(float height);
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float units);
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float units);
  /// Degrees.
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees);

  /// Moves by `motion` (world units); hits are reported to this object's components before it
  /// returns. Does nothing while disabled or inactive.
  CollisionFlags move(Vec3 motion);
  /// Touched walkable ground below during the last move.
  bool isGrounded() const { return grounded_; }
  /// The last move's distance over its frame time, units per second.
  Vec3 velocity() const { return velocity_; }

  bool isController() const override { return true; }
  ShapeDesc shapeDesc() const override;

 private:
  friend class PhysicsSystem;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  float skinWidth_ = 0.08f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  ControllerId controller_;
  uint64_t writtenVersion_ = 0;
  bool grounded_ = false;
  Vec3 velocity_{0.0f};
  ControllerDesc applied_;
};

}  // namespace platform
