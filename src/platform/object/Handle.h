#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform {

/// Index into a slot table plus the slot's generation, so a reused slot reads as stale.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  bool isNull() const { return index == 0; }
};

/// Thrown when code dereferences a null or destroyed handle. The engine catches it around every
/// callback, logs one line and skips the rest of that callback.
class NullReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Slot table of raw pointers owned elsewhere; slot 0 is never used so a zero handle is null.
template <class T>
class SlotTable {
 public:
  SlotTable() : items_(1, nullptr), generations_(1, 0) {}

  Handle add(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(items_.size());
      items_.push_back(nullptr);
      generations_.push_back(0);
    }
    items_[index] = item;
    return {index, ++generations_[index]};
  }

  void remove(Handle h) {
    if (get(h) == nullptr) return;
    items_[h.index] = nullptr;
    ++generations_[h.index];
    free_.push_back(h.index);
  }

  T* get(Handle h) const {
    if (h.index == 0 || h.index >= items_.size() || generations_[h.index] != h.generation) return nullptr;
    return items_[h.index];
  }

 private:
  std::vector<T*> items_;
  std::vector<uint32_t> generations_;
  std::vector<uint32_t> free_;
};

class Object;
class Component;

/// Every live object and component of one engine, reachable by handle.
struct ObjectStore {
  SlotTable<Object> objects;
  SlotTable<Component> components;
};

}  // namespace platform
