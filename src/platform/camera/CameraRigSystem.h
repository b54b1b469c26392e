#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/camera/VirtualCamera.h"
#include "platform/object/Math.h"
#include "platform/scene/System.h"

namespace platform {

/// The physics queries the camera rig runs against the scene. They must leave out trigger
/// volumes and every collider of the hierarchy under `ignoreRoot` (the followed player).
struct RigWorld {
  /// Distance a sphere sweeps from `origin` along the unit `direction` (at most `maxDistance`)
  /// before touching a collider on a layer of `layerMask`; nothing when clear.
  std::function<std::optional<float>(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                     uint32_t layerMask, ObjectRef ignoreRoot)>
      sphereCast;
  /// True when a sphere at `centre` overlaps a collider on a layer of `layerMask`.
  std::function<bool(Vec3 centre, float radius, uint32_t layerMask, ObjectRef ignoreRoot)> sphereOverlap;
};

/// Runs the follow-camera rig at the camera-rig stage of each frame: the leading VirtualCamera
/// places the main camera's object. Runs headless as well, so rays cast from the main camera
/// match what a player would see.
class CameraRigSystem : public System {
 public:
  /// Where walls are; without it the rig never collides.
  void setWorld(RigWorld world) { world_ = std::move(world); }

  void cameraRig(Engine& engine, float dt) override;
  void sceneLoaded(Engine&) override { leader_ = nullptr; }

  /// The rig that placed the camera last frame, or null.
  Ref<VirtualCamera> leader() const { return leader_; }

  /// The leading rig now: active, enabled, highest priority, first in creation order on a tie.
  static Ref<VirtualCamera> findLeader(const Engine& engine);

 private:
  RigWorld world_;
  Ref<VirtualCamera> leader_;
};

}  // namespace platform
