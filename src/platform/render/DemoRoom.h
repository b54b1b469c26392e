#pragma once

#include <deque>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderFrame.h"

namespace platform {

/// The demo room shown until the game's scenes exist, and the scene of the rendering test and
/// benchmark: a 20 x 20 checker floor, four walls, a few lit props (one red box among them)
/// and optionally a grid of extra small boxes. Fog and shadows can be switched.
class DemoRoom {
 public:
  /// `extraBoxes` small boxes are laid out in rows over the floor (the benchmark uses 300).
  explicit DemoRoom(int extraBoxes = 0);

  /// The frame for a viewport of `viewportPixels`, seen from the default camera.
  RenderFrame frame(glm::vec2 viewportPixels) const;

  void setFog(bool on) { fog_.enabled = on; }
  bool fog() const { return fog_.enabled; }
  void setShadows(bool on) { shadows_ = on; }

  /// The default camera: near the back wall, eyes at 1.6, looking along +z, slightly down.
  CameraView camera;

  /// Facts for tests and screenshots.
  static constexpr glm::vec3 kRedBoxCentre{-1.5f, 0.5f, 0.0f};
  static constexpr glm::vec3 kFarWallPoint{-5.0f, 2.5f, 9.9f};  ///< on the far wall's face
  static constexpr glm::vec3 kPillarTop{3.0f, 2.0f, 2.0f};      ///< top centre of the tall box
  const FogSettings& fogSettings() const { return fog_; }
  const DirectionalLight& light() const { return light_; }

 private:
  std::deque<Material> materials_;  // stable addresses for the draw items
  std::vector<DrawItem> items_;
  FogSettings fog_;
  DirectionalLight light_;
  bool shadows_ = true;

  const Material* addMaterial(Material m);
  void addBox(PrimitiveShape mesh, const Material* material, glm::vec3 centre, glm::vec3 size,
              float yawDegrees = 0.0f);
};

}  // namespace platform
