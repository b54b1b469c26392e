#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// Records addressed by index + generation handles; a freed slot bumps its generation so old
/// handles stop resolving. Records stay at one address for their whole life.
template <class Record, class Id>
class SlotMap {
 public:
  Id insert(std::unique_ptr<Record> record) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.record = std::move(record);
    return Id{index, slot.generation};
  }

  Record* get(Id id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.record.get() : nullptr;
  }

  std::unique_ptr<Record> take(Id id) {
    if (!get(id)) return nullptr;
    Slot& slot = slots_[id.index];
    // Generation 0 means "none", so skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
    return std::move(slot.record);
  }

  size_t size() const { return slots_.size() - free_.size(); }

  template <class F>
  void forEach(F&& f) const {
    for (const Slot& slot : slots_)
      if (slot.record) f(*slot.record);
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<Record> record;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace platform
