/*
 * References to scene objects and components that do not own them: a store pointer and a handle,
 * looked up afresh at each access, so a destroyed target reads as null instead of dangling. get()
 * and the bool test report null quietly, while * and -> go through deref(), which throws. The
 * store is held by raw pointer and must outlive the references that use it.
 */
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/object/Handle.h"

namespace platform {

class Object;
class Component;

/// Handle to a scene object. Reads as null once the object is destroyed; `->` on it then throws
/// NullReference.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const ObjectStore* store, Handle handle) : store_(store), handle_(handle) {}

  Object* get() const { return store_ ? store_->objects.get(handle_) : nullptr; }
  Object& operator*() const { return deref(); }
  Object* operator->() const { return &deref(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }

  // Compares what the handles resolve to, not the handles: two references whose objects are both
  // gone are equal, and so are a stale one and a default one.
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
  friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  Object& deref() const {
    Object* o = get();
    if (!o) throw NullReference("null reference to a scene object");
    return *o;
  }

  const ObjectStore* store_ = nullptr;
  Handle handle_;
};

/// Handle to a component of type T (or a subclass). Reads as null once the component is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const ObjectStore* store, Handle handle) : store_(store), handle_(handle) {}
  // Only subclass to base converts implicitly. The handle is copied without a lookup, so a stale
  // reference stays stale.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : store_(other.store()), handle_(other.handle()) {}

  T* get() const {
    Component* c = store_ ? store_->components.get(handle_) : nullptr;
    // The cast is unchecked: whoever builds a Ref from a store and a handle vouches that the
    // component is a T.
    return static_cast<T*>(c);
  }
  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  const ObjectStore* store() const { return store_; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T& deref() const {
    T* c = get();
    if (!c) throw NullReference("null reference to a component");
    return *c;
  }

  const ObjectStore* store_ = nullptr;
  Handle handle_;
};

}  // namespace platform
