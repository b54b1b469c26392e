/*
 * Sets up a Bullet dynamics world and records where bounds change in it. Creating, destroying or
 * moving a proxy leaves a box in a bounded list, and changedWithin() tests a region against that
 * list until clearChanges() empties it. A separate filter keeps pairs away from the solver when
 * their layers do not match, when either object has no contact response, or when neither is
 * dynamic.
 */
#include "platform/physics/BulletWorld.h"

#include <LinearMath/btAabbUtil2.h>

namespace platform {
namespace {

// Past this many changes in one step, every trigger looks again.
constexpr size_t kMaxNotedChanges = 64;

}  // namespace

btBroadphaseProxy* ChangeNotingBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                       int shapeType, void* userPtr, int collisionFilterGroup,
                                                       int collisionFilterMask, btDispatcher* dispatcher) {
  note(aabbMin, aabbMax);
  return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                       collisionFilterMask, dispatcher);
}

void ChangeNotingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Noted before the base call, which frees the proxy and its bounds with it.
  note(proxy->m_aabbMin, proxy->m_aabbMax);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void ChangeNotingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                     const btVector3& aabbMax, btDispatcher* dispatcher) {
  // Awake and kinematic objects are handed their bounds every step, moved or not.
  if (proxy->m_aabbMin != aabbMin || proxy->m_aabbMax != aabbMax) {
    // The old bounds are joined with the new ones before the base call overwrites them, so both
    // the place left and the place entered count as changed. A move from x 0..1 to x 5..6 notes
    // 0..6, so a box in the gap is reported too.
    btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
    min.setMin(aabbMin);
    max.setMax(aabbMax);
    note(min, max);
  }
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void ChangeNotingBroadphase::note(const btVector3& min, const btVector3& max) {
  if (overflow_) return;
  // The 65th change since the last clear empties the list and sets the flag. Nothing more is
  // recorded then, and changedWithin() answers true for every box, which may cost a needless look
  // but hides no change.
  if (changes_.size() == kMaxNotedChanges) {
    overflow_ = true;
    changes_.clear();
    return;
  }
  changes_.emplace_back(min, max);
}

bool ChangeNotingBroadphase::changedWithin(const btVector3& min, const btVector3& max) const {
  if (overflow_) return true;
  for (const auto& [cmin, cmax] : changes_)
    if (TestAabbAgainstAabb2(min, max, cmin, cmax)) return true;
  return false;
}

void ChangeNotingBroadphase::clearChanges() {
  changes_.clear();
  overflow_ = false;
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
  // Both sides must agree: each object's group has to be in the other's mask.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (!objectA->hasContactResponse() || !objectB->hasContactResponse()) return false;
  return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
}

namespace {

btDefaultCollisionConstructionInfo poolSizes() {
  // Bullet's default pools (4096 manifolds and algorithms, cleared at start) cost more to set up
  // than the whole first frame; a room needs a few hundred, and past the pool Bullet allocates.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// Members are built in the order the class declares them, which matters here: the dispatcher takes
// the configuration, and the world takes raw pointers to all four parts before it.
BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<ChangeNotingBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
  // The pair cache keeps only the address of filter_, which is declared first and so is destroyed
  // after the broadphase.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // Static geometry's bounds are refreshed by hand when it moves.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(btVector3(0, -9.81f, 0));
}

// Members are destroyed in reverse order, so the world goes first, while the parts it points to
// still exist.
BulletWorld::~BulletWorld() = default;

}  // namespace platform
