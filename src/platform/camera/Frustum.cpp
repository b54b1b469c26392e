#include "platform/camera/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace platform {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each clip plane is a combination of the matrix rows: w + x >= 0, w - x >= 0, ...
  const glm::mat4 t = glm::transpose(viewProjection);
  const glm::vec4 rowX = t[0], rowY = t[1], rowZ = t[2], rowW = t[3];
  planes_ = {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool Frustum::intersectsBox(const glm::vec3& min, const glm::vec3& max) const {
  for (const glm::vec4& p : planes_) {
    // The corner farthest along the plane normal decides.
    const glm::vec3 corner(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y,
                           p.z >= 0 ? max.z : min.z);
    if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace platform
