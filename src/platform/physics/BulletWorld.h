#pragma once

// Private to platform/physics: includes Bullet.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace platform {

/// Owns the Bullet objects of one world, in the order they must be built and torn down.
class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  btBroadphaseInterface& broadphase() { return *broadphase_; }

 private:
  /// Keeps triggers out of the solver's pairs (they are tracked by our own overlap pass) and
  /// skips pairs of two static or kinematic objects, which the solver has nothing to do with.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  PairFilter filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace platform
