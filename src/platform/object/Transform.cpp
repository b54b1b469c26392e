/*
 * Keeps a local pose per object and derives the world pose from the parent chain. Setters store
 * local values and call changed(), which marks the matrices of the whole subtree dirty;
 * worldMatrix() rebuilds one when it is next read. World setters convert into the parent's space
 * first and then use the local setters. Rotations are multiplied along the chain as quaternions,
 * apart from the matrices, so scale does not enter them.
 */
#include "platform/object/Transform.h"

#include <stdexcept>
#include <string>

#include "platform/object/Object.h"
#include "platform/scene/Engine.h"

namespace platform {

const Mat4& Transform::worldMatrix() const {
  if (dirty_) {
    // Scale acts first, then rotation, then translation: with position (5, 0, 0), scale 2 and no
    // rotation, the local point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    world_ = parent_ ? parent_->transform_.worldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::changed() {
  // Every descendant's version moves too: a poller may have read a child since the last change.
  dirty_ = true;
  ++version_;
  for (Object* child : children_) child->transform_.changed();
}

Vec3 Transform::position() const { return Vec3(worldMatrix()[3]); }

void Transform::setPosition(Vec3 world) {
  if (parent_) world = Vec3(glm::inverse(parent_->transform_.worldMatrix()) * Vec4(world, 1));
  setLocalPosition(world);
}

Quat Transform::rotation() const {
  return parent_ ? parent_->transform_.rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  // As world = parent * local, local = inverse(parent) * world.
  setLocalRotation(parent_ ? glm::inverse(parent_->transform_.rotation()) * world : world);
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  changed();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // A plain product per axis that ignores rotations between the levels: scales (2, 1, 1) and (3,
  // 1, 1) give (6, 1, 1) even if the child is turned by 90 degrees.
  for (Object* p = parent_; p; p = p->transform_.parent_) s *= p->transform_.localScale_;
  return s;
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = angleAxis(degrees, axis);
  // A turn multiplied on the right is about the object's own axes, one on the left about the
  // world's.
  if (space == Space::Self) setLocalRotation(localRotation_ * turn);
  else setRotation(turn * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = eulerToQuat(eulerDegrees);
  if (space == Space::Self) setLocalRotation(localRotation_ * turn);
  else setRotation(turn * rotation());
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1));
}

ObjectRef Transform::parent() const { return parent_ ? parent_->ref() : ObjectRef(); }

void Transform::setParent(ObjectRef parent, bool worldPositionStays) {
  Object* target = parent.get();
  if (target == parent_) return;
  // Meeting the owner on the way up means the new parent is the owner or one of its descendants.
  // Such a link would close a loop, and changed() would recurse without end.
  for (Object* p = target; p; p = p->transform_.parent_)
    if (p == owner_) throw std::invalid_argument("an object cannot be parented under itself");
  // Read before relinking, as both values depend on the old parent.
  Vec3 position = this->position();
  Quat rotation = this->rotation();
  if (parent_) std::erase(parent_->transform_.children_, owner_);
  parent_ = target;
  if (parent_) parent_->transform_.children_.push_back(owner_);
  // Either branch reaches changed(), which drops the matrix cached under the old parent. The local
  // scale is kept in both, so the world scale can still change.
  if (worldPositionStays) {
    setPosition(position);
    setRotation(rotation);
  } else {
    changed();
  }
  owner_->engine().setObjectActive(*owner_, owner_->activeSelf());
}

ObjectRef Transform::child(int index) const {
  if (index < 0 || index >= int(children_.size()))
    throw std::out_of_range("child index " + std::to_string(index) + " of " + std::to_string(children_.size()));
  return children_[size_t(index)]->ref();
}

ObjectRef Transform::root() const {
  const Object* o = owner_;
  while (o->transform_.parent_) o = o->transform_.parent_;
  return o->ref();
}

ObjectRef Transform::find(std::string_view path) const {
  const Object* current = owner_;
  // Each turn takes one name: "a/b" looks for a child a, then for b below it. An empty path gives
  // the object itself. The first live child of a name is final; a later sibling of the same name
  // is not tried if the rest of the path fails.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* c : current->transform_.children_)
      if (c->name == part && !c->isBeingDestroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current->ref();
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->transform_.children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == owner_) return int(i);
  return 0;
}

}  // namespace platform
