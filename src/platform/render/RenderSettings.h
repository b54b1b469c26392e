#pragma once

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class Engine;

/// The scene's render settings: fog and ambient light. One per scene, on any object; the
/// scene file sets it, game code switches fog through of(). Present headless too, so game
/// rules that switch the fog work and can be checked without a window.
class RenderSettings : public Component {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;          ///< per unit (exponential modes)
  float fogStartDistance = 0.0f;     ///< units (linear mode)
  float fogEndDistance = 300.0f;     ///< units (linear mode)
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};  ///< rgb reaching every surface

  /// The scene's settings: the first RenderSettings in creation order (active or not). When the
  /// scene has none, one is made on a new object named "RenderSettings", so a switch always
  /// has a place; it goes with the scene.
  static RenderSettings& of(Engine& engine);
  /// The scene's settings, or null without making any.
  static const RenderSettings* find(const Engine& engine);

  FogSettings fogSettings() const;
};

/// Fog mode names in scene files: "Linear", "Exponential", "ExponentialSquared".
const char* fogModeName(FogMode mode);

}  // namespace platform
