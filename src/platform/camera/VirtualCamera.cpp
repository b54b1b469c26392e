/*
 * Copies the component's tuning into the plain struct that FollowRig::update takes, anew on each
 * call.
 */
#include "platform/camera/VirtualCamera.h"

namespace platform {

FollowRigSettings VirtualCamera::settings() const {
  FollowRigSettings s;
  s.cameraDistance = cameraDistance;
  s.dampingIntoCollision = dampingIntoCollision;
  s.dampingFromCollision = dampingFromCollision;
  s.cameraRadius = cameraRadius;
  s.dutchDegrees = dutch;
  return s;
}

}  // namespace platform
