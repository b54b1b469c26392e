#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Asset.h"

namespace platform {

/// What covers a surface besides its flat colour.
enum class MaterialTexture { None, Checker };

/// How a surface looks: a colour lit by the scene's lights, an optional procedural texture and
/// a self-lit emission. Colours are linear 0..1; alpha below 1 draws the surface see-through.
/// An asset: scene files define materials by name and mesh renderers name them; a renderer's
/// material can be swapped at run time and a material's values changed.
class Material : public Asset {
 public:
  Material() = default;
  Material(std::string materialName, glm::vec4 baseColor) : color(baseColor) { name = std::move(materialName); }

  glm::vec4 color{1.0f};                           ///< base colour and opacity
  MaterialTexture texture = MaterialTexture::None;
  glm::vec4 checkerColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< the checker's second colour
  float checkerTiles = 1.0f;                       ///< checker squares per texture unit (0..1 uv)
  glm::vec3 emission{0.0f};                        ///< added after lighting; fogged like the rest

  bool transparent() const { return color.w < 1.0f; }
};

}  // namespace platform
