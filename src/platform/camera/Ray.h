#pragma once

#include <glm/vec3.hpp>

namespace platform {

/// A half-line in world space; direction is unit length.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  /// The point `distance` world units along the ray.
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
