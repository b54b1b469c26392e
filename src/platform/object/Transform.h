#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {

class Object;

enum class Space { Self, World };

/// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
/// World values are derived (and cached) from the parent chain.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  /// World Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  /// Scale along the object's own axes in world terms (product of the chain's scales).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  /// Turns by `degrees` about `axis`, given in the object's own axes (Self) or the world's.
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Turns by Euler angles in degrees (z, then x, then y).
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);

  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  /// Local-to-world matrix, scale included.
  const Mat4& worldMatrix() const;

  ObjectRef parent() const;
  /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void setParent(ObjectRef parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  /// The i-th child; throws std::out_of_range past the end.
  ObjectRef child(int index) const;
  /// The top of this object's hierarchy (itself when it has no parent).
  ObjectRef root() const;
  /// A descendant by relative path "a/b/c"; null when absent.
  ObjectRef find(std::string_view path) const;
  int siblingIndex() const;

  /// Changes whenever the world pose may have changed (own or an ancestor's change).
  uint64_t version() const { return version_; }

  Object& object() const { return *owner_; }

 private:
  friend class Object;
  friend class Engine;

  void changed();
  Object* parentObject() const { return parent_; }

  Object* owner_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable bool dirty_ = true;
  uint64_t version_ = 1;
};

}  // namespace platform
