#include "platform/render/DemoRoom.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

const Material* DemoRoom::addMaterial(Material m) { return &materials_.emplace_back(std::move(m)); }

void DemoRoom::addBox(PrimitiveShape mesh, const Material* material, glm::vec3 centre,
                      glm::vec3 size, float yawDegrees) {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), centre);
  world = glm::rotate(world, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  items_.push_back({mesh, material, glm::scale(world, size), true});
}

DemoRoom::DemoRoom(int extraBoxes) {
  Material floor{"Floor", {0.75f, 0.75f, 0.72f, 1}, MaterialTexture::Checker,
                 {0.45f, 0.45f, 0.43f, 1}, 20.0f, {}};
  const Material* floorMat = addMaterial(floor);
  const Material* wall = addMaterial({"Wall", {0.55f, 0.6f, 0.7f, 1}, MaterialTexture::None, {}, 1, {}});
  const Material* red = addMaterial({"Red", {0.85f, 0.08f, 0.06f, 1}, MaterialTexture::None, {}, 1, {}});
  const Material* wood = addMaterial({"Wood", {0.6f, 0.42f, 0.25f, 1}, MaterialTexture::None, {}, 1, {}});
  const Material* teal = addMaterial({"Teal", {0.1f, 0.55f, 0.5f, 1}, MaterialTexture::None, {}, 1, {}});
  const Material* lamp = addMaterial({"Lamp", {1.0f, 0.9f, 0.6f, 1}, MaterialTexture::None, {}, 1,
                                      {0.8f, 0.7f, 0.3f}});
  const Material* small = addMaterial({"Crate", {0.8f, 0.75f, 0.3f, 1}, MaterialTexture::None, {}, 1, {}});

  // The plane is 10 x 10, so scale 2 makes the 20 x 20 floor.
  items_.push_back({PrimitiveShape::Plane, floorMat, glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 2)), false});
  addBox(PrimitiveShape::Cube, wall, {0, 2, 10.1f}, {20.4f, 4, 0.2f});
  addBox(PrimitiveShape::Cube, wall, {0, 2, -10.1f}, {20.4f, 4, 0.2f});
  addBox(PrimitiveShape::Cube, wall, {10.1f, 2, 0}, {0.2f, 4, 20});
  addBox(PrimitiveShape::Cube, wall, {-10.1f, 2, 0}, {0.2f, 4, 20});

  addBox(PrimitiveShape::Cube, red, kRedBoxCentre, {1, 1, 1});
  addBox(PrimitiveShape::Cube, teal, {kPillarTop.x, 1, kPillarTop.z}, {0.6f, 2, 0.6f});
  addBox(PrimitiveShape::Cube, wood, {0.5f, 0.35f, 4}, {1.6f, 0.7f, 0.8f}, 30);
  addBox(PrimitiveShape::Sphere, lamp, {-4, 0.6f, 5}, {1.2f, 1.2f, 1.2f});
  addBox(PrimitiveShape::Capsule, teal, {5.5f, 1, 6}, {0.8f, 1, 0.8f});
  addBox(PrimitiveShape::Cylinder, wood, {-6.5f, 0.5f, 1}, {1, 0.5f, 1});

  // Rows of small crates over the middle of the room, clear of the props above.
  const int perRow = 20;
  for (int i = 0; i < extraBoxes; ++i) {
    const int row = i / perRow, col = i % perRow;
    const glm::vec3 centre(-9.0f + 0.95f * float(col), 0.2f, -6.5f + 1.1f * float(row));
    addBox(PrimitiveShape::Cube, small, centre, glm::vec3(0.4f), float((i * 37) % 90));
  }

  fog_.enabled = true;
  fog_.color = {0.62f, 0.66f, 0.72f};
  fog_.mode = FogMode::ExponentialSquared;
  fog_.density = 0.05f;
  light_.direction = {0.4f, -1.0f, 0.6f};
  light_.color = {1.0f, 0.96f, 0.9f};
  light_.intensity = 0.85f;

  camera.position = {0, 1.6f, -9};
  camera.rotation = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));  // pitch 8: down
  camera.fieldOfViewDegrees = 60.0f;
  camera.nearClip = 0.1f;
  camera.farClip = 100.0f;
}

RenderFrame DemoRoom::frame(glm::vec2 viewportPixels) const {
  RenderFrame f;
  f.camera = camera;
  f.camera.viewportPixels = viewportPixels;
  f.clearColor = glm::vec4(fog_.enabled ? fog_.color : glm::vec3(0.19f, 0.3f, 0.47f), 1.0f);
  f.ambient = glm::vec3(0.28f, 0.3f, 0.34f);
  f.fog = fog_;
  f.light = light_;
  f.light->shadows = shadows_;
  f.items = items_;
  return f;
}

}  // namespace platform
