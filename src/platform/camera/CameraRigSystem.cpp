/*
 * Each frame this picks the leading rig, steps its FollowRig towards the follow target and writes
 * the resulting pose to the main camera's transform. The leader is remembered between frames so
 * that a change of leader can be noticed and the new rig's damping reset.
 */
#include "platform/camera/CameraRigSystem.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Engine.h"

namespace platform {

Ref<VirtualCamera> CameraRigSystem::findLeader(const Engine& engine) {
  VirtualCamera* best = nullptr;
  for (Component* c : engine.active<VirtualCamera>().items()) {
    auto* rig = static_cast<VirtualCamera*>(c);
    // Strictly greater, so on equal priority the rig met first stays.
    if (rig->isActiveAndEnabled() && (!best || rig->priority > best->priority)) best = rig;
  }
  return best ? best->selfRef<VirtualCamera>() : nullptr;
}

void CameraRigSystem::cameraRig(Engine& engine, float dt) {
  const Ref<VirtualCamera> leader = findLeader(engine);
  if (!leader) {
    // Forgetting the leader makes the same rig snap, not glide, when it becomes active again.
    leader_ = nullptr;
    return;
  }
  // A rig taking over starts from where its target is, not from another rig's damped state.
  if (!(leader == leader_)) leader->rig().reset();
  leader_ = leader;

  const Ref<Camera> camera = Camera::main(engine);
  if (!camera) return;

  const Transform& target = leader->follow ? leader->follow->transform() : leader->transform();
  const ObjectRef ignore = target.root();
  // The default of -1 becomes a mask with all 32 bits set.
  const auto mask = uint32_t(leader->collideAgainst);
  RigCollision collision;
  // A query missing from the world stays unset here too; wrapping it would make the rig call an
  // empty std::function, which throws.
  if (world_.sphereCast)
    collision.sphereCast = [&](const glm::vec3& o, const glm::vec3& d, float r, float m) {
      return world_.sphereCast(o, d, r, m, mask, ignore);
    };
  if (world_.sphereOverlap)
    collision.sphereOverlap = [&](const glm::vec3& c, float r) { return world_.sphereOverlap(c, r, mask, ignore); };

  engine.call(*leader, "cameraRig", [&] {
    const RigPose pose = leader->rig().update(target.position(), target.rotation(), leader->settings(), dt, collision);
    camera->transform().setPosition(pose.position);
    camera->transform().setRotation(pose.rotation);
  });
}

}  // namespace platform
