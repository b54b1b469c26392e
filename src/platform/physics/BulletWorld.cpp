#include "platform/physics/BulletWorld.h"

namespace platform {

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (!objectA->hasContactResponse() || !objectB->hasContactResponse()) return false;
  return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
}

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // Static geometry's bounds are refreshed by hand when it moves.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() = default;

}  // namespace platform
