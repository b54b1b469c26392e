#pragma once

#include "platform/camera/FollowRig.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {

/// The follow-camera rig: a virtual camera that places the main camera each frame (after the
/// animation update, before rendering) at its follow target, with a third-person-follow stage
/// and a lens roll. With several, the active and enabled one of the highest priority leads.
class VirtualCamera : public Component {
 public:
  ObjectRef follow;            ///< the target; unset: the rig's own object
  int priority = 10;           ///< the highest priority among live rigs places the camera

  // Third-person-follow stage.
  float cameraDistance = 0.0f;        ///< units behind the target; 0 is first person
  float dampingIntoCollision = 0.0f;  ///< seconds to ~99% of a pull-in by a wall (0 = at once)
  float dampingFromCollision = 0.0f;  ///< seconds to ~99% of the way back out (0 = at once)
  float cameraRadius = 0.2f;          ///< clearance kept from walls (units)
  int collideAgainst = -1;            ///< layer bits that pull the camera in (-1: all)

  // Lens.
  float dutch = 0.0f;  ///< roll of the view about its viewing axis (degrees)

  /// The stage's tuning as the rig maths takes it.
  FollowRigSettings settings() const;

  /// The damped state between frames.
  FollowRig& rig() { return rig_; }

 private:
  FollowRig rig_;
};

}  // namespace platform
