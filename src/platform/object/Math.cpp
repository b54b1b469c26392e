#include "platform/object/Math.h"

#include <cmath>

namespace platform {

Quat angleAxis(float degrees, Vec3 axis) {
  float length = glm::length(axis);
  if (length < 1e-12f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quat eulerToQuat(Vec3 degrees) {
  // Column vectors: the rotation applied first stands rightmost.
  return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Rounding can leave a hair below 360 for what is really 0.
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

Vec3 quatToEuler(const Quat& rotation) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // m[col][row]; for R = Ry * Rx * Rz the forward column is (cx*sy, -sx, cx*cy).
  float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll share an axis, put it all in yaw.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace platform
