#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// One vertex of a lit, textured mesh.
struct MeshVertex {
  glm::vec3 position{0.0f};  ///< local position (units)
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit outward normal
  glm::vec2 uv{0.0f};        ///< texture coordinate (one tile = 0..1)
};

/// Triangle lists on the CPU side. Front faces follow our left-handed world: for a triangle
/// (a, b, c), cross(b - a, c - a) points out of the surface, which the viewer sees clockwise.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  ///< three per triangle

  /// Appends a triangle of existing vertices, ordered so that it faces along `outward`.
  void addTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward);

  /// Local bounds of all vertices (zero when empty).
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  /// Radius of the sphere about the local origin that holds every vertex (units).
  float boundingRadius() const;
  /// Whether the three corners of every triangle share one normal (a box, a plane), so anything
  /// worked out from the normal per vertex is the same over each triangle.
  bool facesAreFlat() const;
};

}  // namespace platform
