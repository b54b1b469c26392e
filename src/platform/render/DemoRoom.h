#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace platform {

/// The demo room shown until the game's scenes exist, also the scene of the rendering test and
/// benchmark, as scene-file text: a 20 x 20 checker floor, four walls, a few lit props (a red
/// box among them), fog, a sun with shadows, and the main camera with a DemoFlyCamera. Load it
/// with Engine::loadSceneText, or write it to a scene file.
class DemoRoom {
 public:
  /// The scene file; `extraBoxes` small crates stand in rows over the floor under "Crates"
  /// (the benchmark uses 300).
  static std::string sceneText(int extraBoxes = 0);

  /// Facts for tests and screenshots (world units).
  static constexpr glm::vec3 kRedBoxCentre{-1.5f, 0.5f, 0.0f};  ///< a unit cube
  static constexpr glm::vec3 kFarWallPoint{-5.0f, 2.5f, 9.9f};  ///< on the far wall's face
  static constexpr glm::vec3 kPillarTop{3.0f, 2.0f, 2.0f};      ///< top centre of the tall box
  static constexpr glm::vec3 kFogColor{0.62f, 0.66f, 0.72f};
};

}  // namespace platform
