#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// What covers a surface besides its flat colour.
enum class MaterialTexture { None, Checker };

/// How a surface looks: a colour lit by the scene's lights, an optional procedural texture and
/// a self-lit emission. Colours are linear 0..1. Alpha below 1 draws the surface see-through.
struct Material {
  std::string name;
  glm::vec4 color{1.0f};                       ///< base colour and opacity
  MaterialTexture texture = MaterialTexture::None;
  glm::vec4 checkerColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< the checker's second colour
  float checkerTiles = 1.0f;                   ///< checker squares per texture unit (0..1 uv)
  glm::vec3 emission{0.0f};                    ///< added after lighting, fogged like the rest

  bool transparent() const { return color.w < 1.0f; }
};

}  // namespace platform
