/*
 * Ties the tuning members of both camera components to string names through member pointers, in
 * one chained call per type. The strings are written by hand, so renaming a member leaves its
 * registered name as it was.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

void registerCameraTypes(TypeRegistry& types) {
  types.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
  // Only the target and tuning are registered; the damped FollowRig state is private and rebuilt
  // by its updates.
  types.add<VirtualCamera>("VirtualCamera")
      .field("follow", &VirtualCamera::follow)
      .field("priority", &VirtualCamera::priority)
      .field("cameraDistance", &VirtualCamera::cameraDistance)
      .field("dampingIntoCollision", &VirtualCamera::dampingIntoCollision)
      .field("dampingFromCollision", &VirtualCamera::dampingFromCollision)
      .field("cameraRadius", &VirtualCamera::cameraRadius)
      .field("collideAgainst", &VirtualCamera::collideAgainst)
      .field("dutch", &VirtualCamera::dutch);
}

}  // namespace platform
