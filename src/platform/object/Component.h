#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/object/Ref.h"

namespace platform {

class Engine;
class Object;
class Transform;
class Collider;
class Routine;
struct ControllerHit;
struct PointerEvent;
struct TypeInfo;

/// Pointer event kinds a component handles, as bits of pointerHandlers().
enum PointerHandler : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kBeginDrag = 1u << 3,
  kDrag = 1u << 4,
  kEndDrag = 1u << 5,
};

/// Remembers, for one registered component type, which C++ types its components cast to:
/// lookups by type run for every component several times a frame, and dynamic_cast is slow.
class CastCache {
 public:
  /// 1 or 0 when known, -1 when not asked yet.
  int find(const std::type_info& type) const {
    for (const auto& [t, yes] : entries_)
      if (t == &type) return yes ? 1 : 0;  // identity is enough: a twin just costs a cast
    return -1;
  }
  void remember(const std::type_info& type, bool yes) { entries_.emplace_back(&type, yes); }

 private:
  std::vector<std::pair<const std::type_info*, bool>> entries_;
};

/// Base of every component. The engine calls the hooks below inside a guard: a failure thrown from
/// one is logged as one line and only the rest of that hook is skipped.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// Creation step: once, when the object is first active (at scene load, before any start).
  virtual void awake() {}
  /// Each time the component becomes active and enabled, and the reverse.
  virtual void onEnable() {}
  virtual void onDisable() {}
  /// Once, before the first fixedUpdate or update the component gets.
  virtual void start() {}
  /// Each physics step (0.02 s), before the simulation.
  virtual void fixedUpdate() {}
  /// Each frame.
  virtual void update() {}
  /// Immediate-mode GUI pass; runs twice a frame (layout, then repaint).
  virtual void onGui() {}
  /// When the object or component is destroyed (end of frame, or scene unload).
  virtual void onDestroy() {}
  /// A trigger pair involving this object's collider began or ended overlapping.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  /// The character controller on this object hit a collider during its move.
  virtual void onControllerHit(const ControllerHit& /*hit*/) {}
  /// Pointer events from the screen UI; only the kinds named in pointerHandlers() are delivered.
  virtual uint32_t pointerHandlers() const { return 0; }
  virtual void onPointerDown(PointerEvent& /*event*/) {}
  virtual void onPointerUp(PointerEvent& /*event*/) {}
  virtual void onPointerClick(PointerEvent& /*event*/) {}
  virtual void onBeginDrag(PointerEvent& /*event*/) {}
  virtual void onDrag(PointerEvent& /*event*/) {}
  virtual void onEndDrag(PointerEvent& /*event*/) {}

  Object& object() const { return *object_; }
  ObjectRef gameObject() const;
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  /// The registered type name ("BoxCollider"), or the C++ name for unregistered types.
  const std::string& typeName() const;
  const TypeInfo* typeInfo() const { return type_; }

  /// Calls the registered operation `operation` of this component after `delaySeconds` of game time.
  /// Never cancelled; runs even if the object is inactive then; dropped if the component is gone.
  void invoke(const std::string& operation, float delaySeconds);
  /// Starts a timed routine; it runs at once up to its first wait and ends with the object.
  void startRoutine(Routine routine);

  template <class T>
  Ref<T> getComponent() const;

  /// This component as a T, or null: dynamic_cast with the answer remembered per type.
  template <class T>
  T* as() {
    if (!casts_) return dynamic_cast<T*>(this);
    int known = casts_->find(typeid(T));
    if (known < 0) {
      T* cast = dynamic_cast<T*>(this);
      known = cast ? 1 : 0;
      casts_->remember(typeid(T), known == 1);
    }
    return known ? static_cast<T*>(this) : nullptr;
  }

  Handle handle() const { return handle_; }
  template <class T>
  Ref<T> selfRef() const {
    return Ref<T>(store_, handle_);
  }

 private:
  friend class Engine;
  friend class Object;
  friend class ComponentList;

  Object* object_ = nullptr;
  const ObjectStore* store_ = nullptr;
  const TypeInfo* type_ = nullptr;
  CastCache* casts_ = nullptr;
  Handle handle_;
  /// Place in the update order; the engine's lists are sorted by it.
  uint64_t order_ = 0;
  /// Bits of the engine's component lists this component belongs in.
  uint32_t lists_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroying_ = false;
};

}  // namespace platform
