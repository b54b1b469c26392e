#pragma once

// Private to platform/physics: includes Bullet.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

/// The broadphase, noting where bounds changed (moved, added or removed objects) since the last
/// call of clearChanges(): a trigger clear of all of them meets what it met before.
class ChangeNotingBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

  /// Whether bounds that changed since clearChanges() meet the box; true when too much changed to say.
  bool changedWithin(const btVector3& min, const btVector3& max) const;
  void clearChanges();

 private:
  void note(const btVector3& min, const btVector3& max);

  std::vector<std::pair<btVector3, btVector3>> changes_;
  bool overflow_ = false;
};

/// Owns the Bullet objects of one world, in the order they must be built and torn down.
class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  ChangeNotingBroadphase& broadphase() { return *broadphase_; }

 private:
  /// Keeps triggers out of the solver's pairs (they are tracked by our own overlap pass) and
  /// skips pairs of two static or kinematic objects, which the solver has nothing to do with.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  PairFilter filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<ChangeNotingBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace platform
