#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/object/Component.h"

namespace platform {

/// Which components a list holds: those `matches` accepts, either while they are active and
/// enabled or for as long as they are live.
struct ComponentFilter {
  bool (*matches)(Component&) = nullptr;
  bool includeInactive = false;
  bool operator==(const ComponentFilter&) const = default;
};

/// Accepts the components that are a T.
template <class T>
bool isComponentOf(Component& c) {
  return c.as<T>() != nullptr;
}

/// Components kept by the engine in update order (scene-file order, new ones appended) as they
/// are added, enabled, disabled and removed, so a system visits only what it needs.
class ComponentList {
 public:
  const std::vector<Component*>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  Component* front() const { return items_.empty() ? nullptr : items_.front(); }

  /// Calls `fn` for each component in order. `fn` may enable, disable, add or remove components:
  /// the walk goes on after the last one visited, as a walk over the whole order would.
  template <class F>
  void forEach(F&& fn) const {
    for (size_t i = 0; i < items_.size();) {
      Component* c = items_[i];
      const uint64_t order = c->order_;
      const uint64_t version = version_;
      fn(*c);
      if (version_ == version) ++i;
      else i = size_t(std::upper_bound(items_.begin(), items_.end(), order, byOrder) - items_.begin());
    }
  }

 private:
  friend class Engine;
  static bool byOrder(uint64_t order, const Component* c) { return order < c->order_; }

  void insert(Component& c) {
    auto at = std::upper_bound(items_.begin(), items_.end(), c.order_, byOrder);
    if (at != items_.begin() && *(at - 1) == &c) return;
    items_.insert(at, &c);
    ++version_;
  }
  void erase(Component& c) {
    auto at = std::upper_bound(items_.begin(), items_.end(), c.order_, byOrder);
    if (at == items_.begin() || *(at - 1) != &c) return;
    items_.erase(at - 1);
    ++version_;
  }
  void clear() {
    items_.clear();
    ++version_;
  }

  ComponentFilter filter_;
  std::vector<Component*> items_;
  uint64_t version_ = 0;
};

}  // namespace platform
