/*
 * Adds triangles to an indexed mesh with a consistent facing and measures the result by scanning
 * all its vertices or triangles; nothing is cached, so answers follow later edits.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace platform {

// The indices must already refer to stored vertices. For corners (0,0,0), (1,0,0), (0,1,0) the
// cross product is +z, so an outward of -z swaps b and c.
void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
  const glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

glm::vec3 MeshData::boundsMin() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices.front().position;
  for (const MeshVertex& v : vertices) m = glm::min(m, v.position);
  return m;
}

glm::vec3 MeshData::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices.front().position;
  for (const MeshVertex& v : vertices) m = glm::max(m, v.position);
  return m;
}

float MeshData::boundingRadius() const {
  float r = 0.0f;
  for (const MeshVertex& v : vertices) r = std::max(r, glm::length(v.position));
  return r;
}

bool MeshData::facesAreFlat() const {
  // Adding 2 to t, not subtracting from the unsigned size, keeps an empty list from wrapping
  // round.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::vec3 n = vertices[indices[t]].normal;
    if (vertices[indices[t + 1]].normal != n || vertices[indices[t + 2]].normal != n) return false;
  }
  return true;
}

}  // namespace platform
