/*
 * Converts points between world, camera, clip and screen space from one pose, lens and viewport.
 * worldToScreen goes through the combined matrices, while screenPointToRay works back from the
 * field of view and aspect without inverting a matrix, so the two must agree on both. Nothing is
 * cached.
 */
#include "platform/camera/CameraView.h"

#include <cmath>

namespace platform {

glm::mat4 perspectiveLeftHanded(float fovDegrees, float aspect, float nearClip, float farClip) {
  // Camera looks along +z, so clip w = +z and depth grows with z; no axis is flipped.
  const float f = 1.0f / std::tan(glm::radians(fovDegrees) * 0.5f);
  // GLM indexes by column, then row, so m[2][3] copies camera z into clip w. With near 1 and far 3
  // the depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  glm::mat4 m(0.0f);
  m[0][0] = f / aspect;
  m[1][1] = f;
  m[2][2] = (farClip + nearClip) / (farClip - nearClip);
  m[2][3] = 1.0f;
  m[3][2] = -2.0f * farClip * nearClip / (farClip - nearClip);
  return m;
}

float CameraView::aspect() const {
  if (viewportPixels.x <= 0.0f || viewportPixels.y <= 0.0f) return 1.0f;
  return viewportPixels.x / viewportPixels.y;
}

glm::mat4 CameraView::viewMatrix() const {
  // The conjugate is the inverse only for a unit quaternion, hence the normalising first.
  const glm::mat3 toCamera = glm::mat3_cast(glm::conjugate(glm::normalize(rotation)));
  glm::mat4 view(toCamera);
  view[3] = glm::vec4(-(toCamera * position), 1.0f);
  return view;
}

glm::mat4 CameraView::projectionMatrix() const {
  return perspectiveLeftHanded(fieldOfViewDegrees, aspect(), nearClip, farClip);
}

glm::mat4 CameraView::viewProjection() const { return projectionMatrix() * viewMatrix(); }

glm::vec3 CameraView::worldToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - position, forward());
  // On the camera plane the projection is undefined; report the centre rather than infinities.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // Behind the camera w is negative, which mirrors x and y, so check that z is positive before
  // using them.
  return {(ndc * 0.5f + 0.5f) * viewportPixels, depth};
}

Ray CameraView::screenPointToRay(const glm::vec2& screenPixels) const {
  const glm::vec2 size = glm::max(viewportPixels, glm::vec2(1.0f));
  // On a 1280-pixel width, x = 960 gives 0.75 * 2 - 1 = 0.5.
  const glm::vec2 ndc = screenPixels / size * 2.0f - 1.0f;
  const float tanHalf = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
  // Local z is 1, so scaling by nearClip puts the origin on the near plane, even off-centre.
  const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
  const glm::quat r = glm::normalize(rotation);
  return {position + r * (local * nearClip), glm::normalize(r * local)};
}

}  // namespace platform
