#pragma once

#include "platform/camera/Ray.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// Where a camera is, how it looks, and the viewport it draws into. Pure maths, no GL.
/// World and camera space are left-handed: +x right, +y up, +z forward (the camera looks along
/// its local +z). Screen positions are in pixels with the origin at the bottom-left, y up.
struct CameraView {
  glm::vec3 position{0.0f};              ///< world position (units)
  glm::quat rotation{1, 0, 0, 0};        ///< world rotation (w, x, y, z)
  float fieldOfViewDegrees = 60.0f;      ///< vertical field of view (degrees)
  float nearClip = 0.3f;                 ///< near plane distance (units, > 0)
  float farClip = 1000.0f;               ///< far plane distance (units, > nearClip)
  glm::vec2 viewportPixels{1280, 720};   ///< viewport size (pixels)

  /// Width over height; 1 when the viewport is degenerate.
  float aspect() const;

  /// World-to-camera matrix: the inverse of the camera's rotation and translation (no scale).
  glm::mat4 viewMatrix() const;

  /// Camera-to-clip matrix for GL's clip space: camera z in [near, far] maps to NDC z in [-1, 1],
  /// camera +x to NDC +x and +y to NDC +y (no mirror, so winding seen on screen is kept).
  glm::mat4 projectionMatrix() const;

  /// projectionMatrix() * viewMatrix().
  glm::mat4 viewProjection() const;

  /// Screen position of a world point: x, y in pixels (bottom-left origin), z the distance in
  /// front of the camera along its forward axis (units; negative when behind the camera).
  glm::vec3 worldToScreen(const glm::vec3& world) const;

  /// The ray from the near plane through a screen point (pixels, bottom-left origin), pointing
  /// away from the camera.
  Ray screenPointToRay(const glm::vec2& screenPixels) const;

  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
};

/// A left-handed perspective projection (vertical fov in degrees); see CameraView::projectionMatrix.
glm::mat4 perspectiveLeftHanded(float fovDegrees, float aspect, float nearClip, float farClip);

}  // namespace platform
