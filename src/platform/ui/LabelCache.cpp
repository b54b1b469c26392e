#include "platform/ui/LabelCache.h"

#include <algorithm>

namespace platform {

LabelCache::LabelCache(glm::ivec2 size) : size_(glm::max(size, glm::ivec2(0))) {}

std::optional<LabelCache::Slot> LabelCache::find(std::string_view key, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || size.x > size_.x || size.y > size_.y) return std::nullopt;
  auto [it, added] = entries_.try_emplace(std::string(key));
  Entry& e = it->second;
  if (added || e.size != size) {
    e = Entry{size, std::nullopt, frame_};
    return std::nullopt;
  }
  const bool again = e.lastSeen == frame_;
  const bool lastFrame = e.lastSeen + 1 == frame_;
  e.lastSeen = frame_;
  if (e.origin) return Slot{*e.origin, false};
  if (again || !lastFrame) return std::nullopt;
  e.origin = place(size);
  if (!e.origin) {
    outOfRoom_ = true;
    return std::nullopt;
  }
  return Slot{*e.origin, true};
}

std::optional<glm::ivec2> LabelCache::place(glm::ivec2 size) {
  // A shelf takes labels up to half again lower than itself, so short ones do not waste tall rows.
  for (Shelf& s : shelves_)
    if (size.y <= s.height && 2 * s.height <= 3 * size.y && s.x + size.x <= size_.x) {
      glm::ivec2 at(s.x, s.y);
      s.x += size.x;
      return at;
    }
  if (nextShelfY_ + size.y > size_.y) return std::nullopt;
  shelves_.push_back({nextShelfY_, size.y, size.x});
  nextShelfY_ += size.y;
  return glm::ivec2(0, shelves_.back().y);
}

void LabelCache::endFrame() {
  bool stale = false;
  for (const auto& [key, e] : entries_) stale = stale || (e.origin && e.lastSeen != frame_);
  if (outOfRoom_ && stale) {
    // Pack again from empty shelves: the labels of this frame are placed anew from the next.
    shelves_.clear();
    nextShelfY_ = 0;
    for (auto& [key, e] : entries_) e.origin.reset();
  }
  outOfRoom_ = false;
  // A label without a slot is only worth keeping while it may be seen on the next frame too.
  std::erase_if(entries_, [&](const auto& kv) { return !kv.second.origin && kv.second.lastSeen != frame_; });
  ++frame_;
}

void LabelCache::clear() {
  entries_.clear();
  shelves_.clear();
  nextShelfY_ = 0;
  outOfRoom_ = false;
}

size_t LabelCache::kept() const {
  return size_t(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.origin.has_value(); }));
}

}  // namespace platform
