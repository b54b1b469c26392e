/*
 * Builds each shape of a hand-written table and checks the triangle mesh against figures from
 * plain geometry: bounds, enclosed volume or surface area, and whether the faces are flat. The
 * index checks come first because the later loops read vertices through those indices. A second
 * test sends the shape names through the name lookup and back.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;

struct ShapeCase {
  PrimitiveShape shape;
  glm::vec3 min, max;
  bool closed;
  float volumeOrArea;  // enclosed volume of a closed shape, else the surface area
  bool flatFaces;      // one normal per triangle: lit per face, not interpolated
};

// The curved volumes follow from a radius of 0.5. The cylinder is pi * 0.25 times its height of 2;
// the capsule is a middle section one unit high, pi * 0.25, plus two half spheres that make one
// sphere, pi / 6.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), true, 1.0f, true},
    {PrimitiveShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true, kPi / 6, false},
    {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi * 0.25f + kPi / 6, false},
    {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi * 0.5f, false},
    {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}, false, 100.0f, true},
    {PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, 1.0f, true},
};

}  // namespace

TEST(PrimitiveMesh, ShapesAreWellFormedAndFaceOutward) {
  for (const ShapeCase& c : kShapes) {
    const std::string name(PrimitiveMesh::name(c.shape));
    const MeshData mesh = PrimitiveMesh::build(c.shape);
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << name;

    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mesh.boundsMin()[k], c.min[k], 1e-4f) << name << " axis " << k;
      EXPECT_NEAR(mesh.boundsMax()[k], c.max[k], 1e-4f) << name << " axis " << k;
    }
    for (const MeshVertex& v : mesh.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
      ASSERT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << name;
      // The sign of this dot product tells outward from inward only because the closed shapes are
      // convex and centred on the origin.
      if (c.closed) {
        ASSERT_GT(glm::dot(v.normal, v.position), 0.0f) << name << ": normal points in";
      }
    }

    // cross(b - a, c - a) is the face's outward side in our left-handed convention: it must
    // agree with the vertex normals, and for closed shapes give a positive enclosed volume.
    float volume = 0.0f, area = 0.0f;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[t]];
      const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
      const MeshVertex& d = mesh.vertices[mesh.indices[t + 2]];
      const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::length(n), 0.0f) << name << ": degenerate triangle " << t / 3;
      for (const MeshVertex* v : {&a, &b, &d})
        ASSERT_GT(glm::dot(n, v->normal), 0.0f) << name << ": triangle " << t / 3 << " faces in";
      // Each triangle forms a tetrahedron with the origin, and the signed volumes add up to the
      // enclosed one. For an open shape the sum means nothing, so the area is compared there.
      volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0f;
      area += 0.5f * glm::length(n);
    }
    // Flat triangles cut inside a curved surface, hence a relative margin of 3 percent: the sphere
    // may miss 0.5236 by about 0.0157.
    EXPECT_NEAR(c.closed ? volume : area, c.volumeOrArea, 0.03f * c.volumeOrArea) << name;
    EXPECT_EQ(mesh.facesAreFlat(), c.flatFaces) << name;
  }
}

TEST(PrimitiveMesh, NamesRoundTripAndUnknownNamesAreRefused) {
  for (PrimitiveShape s : kAllPrimitiveShapes)
    EXPECT_EQ(PrimitiveMesh::fromName(PrimitiveMesh::name(s)), s);
  EXPECT_FALSE(PrimitiveMesh::fromName("cube"));  // names are case-sensitive as in scene files
  EXPECT_FALSE(PrimitiveMesh::fromName(""));
  EXPECT_FALSE(PrimitiveMesh::fromName("Torus"));
}
