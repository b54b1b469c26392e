/*
 * Computes the vertices and triangles of the built-in shapes in three ways: round ones sweep a
 * profile of points about the y axis, the cube is put together from separate faces, and the flat
 * ones are grids. Triangles go through MeshData::addTriangle with an outward direction, so the
 * loops need not care about winding. Each build starts afresh and keeps nothing, so a caller that
 * needs a mesh often should hold on to it.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a profile swept around the y axis: distance from the axis, height, the normal in
// the (outward, up) plane and the texture row.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;
  float v;
};

// Lays down one ring of vertices per profile point, then joins neighbouring rings with two
// triangles per segment. The order of the profile sets which rings are joined; segments must be
// above 0, as it divides the angle.
MeshData lathe(const std::vector<ProfilePoint>& profile, int segments) {
  MeshData mesh;
  const int ring = segments + 1;  // the seam is doubled so u runs 0..1
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      const float a = 2.0f * kPi * float(j) / float(segments);
      const float s = std::sin(a), c = std::cos(a);
      mesh.vertices.push_back({{p.radius * s, p.y, p.radius * c},
                               glm::normalize(glm::vec3(p.normal.x * s, p.normal.y, p.normal.x * c)),
                               {float(j) / float(segments), p.v}});
    }
  // The cross product's length is twice the triangle's area, which serves as well for a threshold.
  // The sphere's smallest real triangles, beside its poles, measure about 0.0025 here, far above
  // the limit.
  auto area = [&](uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 pa = mesh.vertices[a].position;
    return glm::length(glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      // Corners a and b lie on ring i, d and c above them on the next. With 24 segments a ring has
      // 25 vertices, so i = 1, j = 2 gives a = 27, b = 28, c = 53, d = 52.
      const uint32_t a = uint32_t(i * ring + j), b = a + 1, c = a + ring + 1, d = a + ring;
      // Poles, cap centres and creases give zero-area triangles: leave them out.
      for (auto [x, y, z] : {std::array{a, b, c}, std::array{a, c, d}}) {
        if (area(x, y, z) < 1e-7f) continue;
        mesh.addTriangle(x, y, z, mesh.vertices[x].normal + mesh.vertices[y].normal +
                                      mesh.vertices[z].normal);
      }
    }
  return mesh;
}

// Appends steps + 1 points, both ends included, along a circle centred on the axis at centreY.
// Latitudes are in radians, -pi/2 being the bottom pole; steps must not be 0.
void addArc(std::vector<ProfilePoint>& out, float centreY, float fromLat, float toLat, int steps,
            float radius, float vFrom, float vTo) {
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    const float lat = fromLat + (toLat - fromLat) * t;
    const glm::vec2 n(std::cos(lat), std::sin(lat));
    out.push_back({radius * n.x, centreY + radius * n.y, n, vFrom + (vTo - vFrom) * t});
  }
}

MeshData cube() {
  MeshData mesh;
  const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Faces share no vertices, since each corner needs a different normal per face: 24 vertices for
  // 8 corners.
  for (const glm::vec3& n : normals) {
    // The texture's t axis must not be parallel to the normal, or the cross product below would be
    // zero; hence x for the top and bottom, y for the sides.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 w = glm::cross(n, u);
    const auto base = uint32_t(mesh.vertices.size());
    for (auto [s, t] : {std::array{0, 0}, std::array{1, 0}, std::array{1, 1}, std::array{0, 1}})
      mesh.vertices.push_back(
          {0.5f * n + (float(s) - 0.5f) * w + (float(t) - 0.5f) * u, n, {float(s), float(t)}});
    mesh.addTriangle(base, base + 1, base + 2, n);
    mesh.addTriangle(base, base + 2, base + 3, n);
  }
  return mesh;
}

// The axes must be unit length and perpendicular to normal, which is stored unchanged and also
// decides the facing.
MeshData grid(int cells, float size, glm::vec3 normal, glm::vec3 uAxis, glm::vec3 vAxis) {
  MeshData mesh;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float s = float(i) / float(cells), t = float(j) / float(cells);
      mesh.vertices.push_back({((s - 0.5f) * uAxis + (t - 0.5f) * vAxis) * size, normal, {s, t}});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // A row holds cells + 1 vertices, so d is that far past a; for one cell the corners are 0,
      // 1, 3, 2.
      const auto a = uint32_t(j * (cells + 1) + i), b = a + 1, c = a + cells + 2, d = a + cells + 1;
      mesh.addTriangle(a, b, c, normal);
      mesh.addTriangle(a, c, d, normal);
    }
  return mesh;
}

}  // namespace

MeshData PrimitiveMesh::build(PrimitiveShape shape) {
  constexpr int kSegments = 24;
  switch (shape) {
    case PrimitiveShape::Cube:
      return cube();
    case PrimitiveShape::Sphere: {
      std::vector<ProfilePoint> profile;
      addArc(profile, 0.0f, -kPi / 2, kPi / 2, 16, 0.5f, 0.0f, 1.0f);
      return lathe(profile, kSegments);
    }
    case PrimitiveShape::Capsule: {
      std::vector<ProfilePoint> profile;
      // The two half-spheres sit at heights -0.5 and 0.5, reaching -1 and 1. Their equator rings
      // are neighbours in the profile, so lathe joins them into the straight side, which takes v
      // from 0.25 to 0.75.
      addArc(profile, -0.5f, -kPi / 2, 0.0f, 8, 0.5f, 0.0f, 0.25f);
      addArc(profile, 0.5f, 0.0f, kPi / 2, 8, 0.5f, 0.75f, 1.0f);
      return lathe(profile, kSegments);
    }
    case PrimitiveShape::Cylinder:
      // Rim points appear twice, with a cap normal and a side normal, to keep the edge sharp. The
      // band between each such pair has no height, and lathe drops it.
      return lathe({{0.0f, -1.0f, {0, -1}, 0.0f},
                    {0.5f, -1.0f, {0, -1}, 0.0f},
                    {0.5f, -1.0f, {1, 0}, 0.0f},
                    {0.5f, 1.0f, {1, 0}, 1.0f},
                    {0.5f, 1.0f, {0, 1}, 1.0f},
                    {0.0f, 1.0f, {0, 1}, 1.0f}},
                   kSegments);
    case PrimitiveShape::Plane:
      // One quad: a software rasteriser pays more for walking a grid's 200 triangles than the
      // fog blended per pixel over the one quad costs it.
      return grid(1, 10.0f, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    case PrimitiveShape::Quad:
      return grid(1, 1.0f, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  }
  // Reached only by a value outside the enumerators, which yields an empty mesh.
  return {};
}

std::string_view PrimitiveMesh::name(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Cube: return "Cube";
    case PrimitiveShape::Sphere: return "Sphere";
    case PrimitiveShape::Capsule: return "Capsule";
    case PrimitiveShape::Cylinder: return "Cylinder";
    case PrimitiveShape::Plane: return "Plane";
    case PrimitiveShape::Quad: return "Quad";
  }
  return "?";
}

// Matches exactly, case included, against name(), so the two directions cannot disagree. A shape
// left out of kAllPrimitiveShapes would never be found.
std::optional<PrimitiveShape> PrimitiveMesh::fromName(std::string_view name) {
  for (PrimitiveShape s : kAllPrimitiveShapes)
    if (PrimitiveMesh::name(s) == name) return s;
  return std::nullopt;
}

}  // namespace platform
