#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

/// The six planes of a view volume, for culling what a camera (or a light) cannot see.
class Frustum {
 public:
  /// Planes of the clip volume of `viewProjection` (GL clip space, -w <= x, y, z <= w).
  explicit Frustum(const glm::mat4& viewProjection);

  /// False only when the sphere lies wholly outside one plane (conservative: may keep a few
  /// spheres near the corners that are in fact outside).
  bool intersectsSphere(const glm::vec3& centre, float radius) const;

  /// Same test for an axis-aligned box given by its corners.
  bool intersectsBox(const glm::vec3& min, const glm::vec3& max) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz unit normal pointing inside, w offset
};

}  // namespace platform
