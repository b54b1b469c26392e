#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace platform {

class Engine;

/// A scene object: name, tag, layer, active flag, transform and components. Owned by the engine;
/// everyone else holds an ObjectRef.
class Object {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  /// Layer 0..31; anything else is clamped with a log line.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs the enable/disable steps of the affected components at once.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  ObjectRef ref() const;
  Engine& engine() const { return *engine_; }
  /// Part of a template: never updated, only copied.
  bool isTemplate() const { return template_; }
  bool isBeingDestroyed() const { return destroying_; }
  /// Rises with every object made: earlier objects have smaller numbers.
  uint64_t creationOrder() const { return order_; }

  template <class T>
  Ref<T> getComponent() const {
    for (const auto& c : components_)
      if (auto* t = c->template as<T>()) return t->template selfRef<T>();
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> getComponents() const {
    std::vector<Ref<T>> out;
    for (const auto& c : components_)
      if (auto* t = c->template as<T>()) out.push_back(t->template selfRef<T>());
    return out;
  }
  /// Depth first, this object included; inactive children included when asked.
  template <class T>
  Ref<T> getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto r = getComponent<T>()) return r;
    for (Object* child : transform_.children_)
      if (auto r = child->getComponentInChildren<T>(includeInactive)) return r;
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  Ref<T> getComponentInParent() const {
    for (const Object* o = this; o; o = o->transform_.parent_)
      if (auto r = o->getComponent<T>()) return r;
    return nullptr;
  }
  /// First component whose registered type name (or a base's) matches.
  Component* getComponentByTypeName(std::string_view typeName) const;

  /// Adds a component; its creation step runs at once when the object is active.
  template <class T>
  Ref<T> addComponent() {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    attach(std::move(owned));
    return raw->template selfRef<T>();
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneBuilder;

  void attach(std::unique_ptr<Component> component);
  template <class T>
  void collectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& r : getComponents<T>()) out.push_back(r);
    for (Object* child : transform_.children_) child->collectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  Handle handle_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t order_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool staged_ = false;
  bool survives_ = false;
  bool destroying_ = false;
};

/// True when `o` is `ancestor` itself or lies anywhere below it.
bool within(const Object& o, const Object& ancestor);

template <class T>
Ref<T> Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace platform
