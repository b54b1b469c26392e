#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/camera/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

/// How fog thickens with distance from the camera.
enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene fog: blends surfaces toward `color` with their depth in front of the camera (distance
/// along the viewing axis).
struct FogSettings {
  bool enabled = false;
  glm::vec3 color{0.5f, 0.5f, 0.5f};
  FogMode mode = FogMode::ExponentialSquared;
  float density = 0.01f;       ///< per unit, for the exponential modes
  float startDistance = 0.0f;  ///< units, linear mode: no fog before
  float endDistance = 300.0f;  ///< units, linear mode: only fog after
};

/// A directional light (the sun of the room), optionally casting shadows.
struct DirectionalLight {
  glm::vec3 direction{0.3f, -1.0f, 0.4f};  ///< the way the light travels (world; need not be unit)
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool shadows = true;
};

/// One mesh to draw this frame.
struct DrawItem {
  PrimitiveShape mesh = PrimitiveShape::Cube;
  const Material* material = nullptr;  ///< must outlive the render call; null draws nothing
  glm::mat4 world{1.0f};               ///< local-to-world, scale included
  bool castShadows = true;
  /// Stays the same for the same thing from frame to frame (0: none). With it the renderer
  /// tells resting shadow casters, whose shadows it keeps, from moving ones it redraws.
  uint64_t id = 0;
};

/// Whole framebuffer pixels, origin bottom-left: min inclusive, max exclusive.
struct PixelRect {
  glm::ivec2 min{0}, max{0};
  bool empty() const { return !(min.x < max.x && min.y < max.y); }
  long long area() const { return empty() ? 0 : (long long)(max.x - min.x) * (max.y - min.y); }
  bool overlaps(const PixelRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  /// The part on a framebuffer of `size` pixels.
  PixelRect clippedTo(glm::ivec2 size) const { return {glm::max(min, glm::ivec2(0)), glm::min(max, size)}; }
};

/// Everything the renderer needs for one frame; built fresh by the caller each frame.
struct RenderFrame {
  CameraView camera;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec3 ambient{0.2f};                 ///< light that reaches every surface
  FogSettings fog;
  std::optional<DirectionalLight> light;
  std::vector<DrawItem> items;
  /// Pixels that something drawn after the scene (the screen UI) covers wholly and opaquely; the
  /// scene need not be drawn there.
  std::vector<PixelRect> hidden;
};

}  // namespace platform
