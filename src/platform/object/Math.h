#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// RGBA, each 0..1.
using Color = glm::vec4;

/// World axes: +x right, +y up, +z forward.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// The identity rotation.
inline const Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

/// True for a 2D input too small to mean a direction (a released stick).
inline bool isZero(Vec2 v) { return glm::dot(v, v) < 1e-10f; }

/// `v` at unit length, or zero when it is too short to have a direction.
inline Vec3 normalizedOrZero(Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3(0.0f);
}

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied about z, then x, then y.
/// A positive pitch turns the forward direction downward; a positive yaw turns it to the right.
Quat eulerToQuat(Vec3 degrees);

/// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of eulerToQuat).
Vec3 quatToEuler(const Quat& rotation);

/// Rotation of `degrees` about `axis` (need not be unit length).
Quat angleAxis(float degrees, Vec3 axis);

/// An angle in degrees wrapped into [0, 360).
float wrapDegrees(float degrees);

}  // namespace platform
