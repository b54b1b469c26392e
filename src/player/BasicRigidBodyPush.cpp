#include "player/BasicRigidBodyPush.h"

#include "platform/object/Object.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsData.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
/// A move more downward than this steps onto a body rather than into it.
constexpr float kSteppingDown = -0.3f;
}  // namespace

void BasicRigidBodyPush::PushRigidBodies(const ControllerHit& hit) {
  Rigidbody* body = hit.rigidbody.get();
  if (!body || body->isKinematic()) return;
  if ((uint32_t(pushLayers) & layerBit(body->object().layer())) == 0) return;
  if (hit.moveDirection.y < kSteppingDown) return;
  body->addForce(Vec3(hit.moveDirection.x, 0.0f, hit.moveDirection.z) * strength, ForceMode::Impulse);
}
