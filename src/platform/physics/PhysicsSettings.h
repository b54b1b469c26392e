#pragma once

#include "platform/object/Math.h"
#include "platform/scene/Asset.h"

#include <utility>
#include <vector>

namespace platform {

class Engine;
class PhysicsWorld;

/// The "physics" section of a scene file: gravity and the layer pairs that never meet.
class PhysicsSettings : public Asset {
 public:
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<std::pair<int, int>> ignoredLayerPairs;

  /// Sets the gravity and the whole collision matrix (every pair on but the ignored ones).
  void applyTo(PhysicsWorld& world) const;
};

inline constexpr const char* kPhysicsSettingsName = "physics";

/// Teaches the engine's scene files the "physics" section.
void addPhysicsSection(Engine& engine);

}  // namespace platform
