/*
 * Turns a mesh name into the extents of a box collider.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/log/Log.h"

namespace platform {

void MeshCollider::setMesh(const std::string& mesh) {
  // An unknown name is still stored and returned by mesh(); shapeDesc() falls through to the cube
  // for it.
  if (mesh != "Cube" && mesh != "Plane" && mesh != "Quad")
    logLine("MeshCollider: unknown mesh '" + mesh + "', using a cube");
  mesh_ = mesh;
  shapeChanged();
}

ShapeDesc MeshCollider::shapeDesc() const {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.center = center();
  if (mesh_ == "Plane") s.size = {10.0f, 0.0f, 10.0f};
  else if (mesh_ == "Quad") s.size = {1.0f, 1.0f, 0.0f};
  else s.size = {1.0f, 1.0f, 1.0f};
  return s;
}

}  // namespace platform
