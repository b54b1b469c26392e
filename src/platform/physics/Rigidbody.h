#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/physics/PhysicsData.h"

namespace platform {

class PhysicsSystem;

enum class ForceMode {
  Force,           ///< newtons, over the next step
  Acceleration,    ///< units/s², over the next step, whatever the mass
  Impulse,         ///< newton-seconds, at once
  VelocityChange,  ///< units/s, at once, whatever the mass
};

/// Makes its object (with the colliders on it and its children) a simulated body. A dynamic
/// body writes its pose to the transform after each step; setting the transform's position
/// teleports it at rest. A kinematic body follows its transform and pushes dynamic ones.
class Rigidbody : public Component {
 public:
  /// kg.
  float mass() const { return mass_; }
  void setMass(float kg);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool useGravity);
  /// Units per second.
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  /// Radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);
  /// Dynamic bodies only; a kinematic body ignores forces.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsSystem;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  PhysicsSystem* system_ = nullptr;
  BodyId id_;
  uint64_t writtenVersion_ = 0;
  int appliedLayer_ = -1;
};

}  // namespace platform
