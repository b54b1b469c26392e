#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/object/Math.h"

namespace platform {

/// Which labels the screen UI keeps drawn in a texture, and where: the bookkeeping only, the
/// renderer owns the texture. A label is kept from the second frame in a row that it looks the
/// same, so one that changes every frame costs no more than drawing its glyphs. Space is packed
/// in shelves; when a label finds no room, the labels not seen that frame are dropped at its end
/// and the shelves packed again from the next frame.
class LabelCache {
 public:
  explicit LabelCache(glm::ivec2 size);

  struct Slot {
    /// Lower-left pixel in the texture.
    glm::ivec2 origin{0};
    /// Its pixels are not drawn yet: the renderer draws them this frame, before using them.
    bool fresh = false;
  };

  /// The slot of a label `size` pixels large whose look is `key` (any bytes that differ when its
  /// pixels differ), or nothing when it is to be drawn directly this frame.
  std::optional<Slot> find(std::string_view key, glm::ivec2 size);
  /// Closes the frame: forgets labels not seen in it, and makes room when one found none.
  void endFrame();
  /// Forgets every label (the texture's pixels are no longer theirs).
  void clear();

  glm::ivec2 size() const { return size_; }
  /// Labels that have a slot.
  size_t kept() const;

 private:
  struct Entry {
    glm::ivec2 size{0};
    std::optional<glm::ivec2> origin;
    uint64_t lastSeen = 0;
  };
  struct Shelf {
    int y, height, x;
  };
  std::optional<glm::ivec2> place(glm::ivec2 size);

  glm::ivec2 size_;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  uint64_t frame_ = 1;
  bool outOfRoom_ = false;
};

}  // namespace platform
