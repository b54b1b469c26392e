#pragma once

// Private to platform/physics.
#include "platform/physics/PhysicsRegistry.h"

namespace platform {

/// The character controllers of a world: each one a kinematic capsule object in the world (so
/// bodies bump into it and triggers see it) whose collider lives in the registry.
class ControllerSet {
 public:
  ControllerSet(BulletWorld& bullet, PhysicsRegistry& registry);
  ~ControllerSet();
  ControllerSet(const ControllerSet&) = delete;
  ControllerSet& operator=(const ControllerSet&) = delete;

  ControllerRecord* get(ControllerId id) const { return controllers_.get(id); }
  ControllerId add(const ControllerDesc& desc);
  void remove(ControllerId id);
  /// Applies a new shape and settings; the position stays where the controller is.
  void configure(ControllerRecord& r, const ControllerDesc& desc);
  void setEnabled(ControllerRecord& r, bool enabled);
  /// Puts the capsule at a pivot position without sweeping (a teleport).
  void place(ControllerRecord& r, glm::vec3 pivot);

  template <class F>
  void forEach(F&& f) const { controllers_.forEach(f); }

 private:
  BulletWorld& bullet_;
  PhysicsRegistry& registry_;
  SlotMap<ControllerRecord, ControllerId> controllers_;
};

}  // namespace platform
