#pragma once

#include <array>
#include <cstdint>

namespace platform {

/// Which collision layers meet: symmetric, every pair on by default.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(0xffffffffu); }

  /// Switches a pair on or off; layers outside 0..31 are ignored.
  void set(int a, int b, bool collide);
  bool collides(int a, int b) const;
  /// The layers that `layer` meets, one bit per layer (0 for a layer outside 0..31).
  uint32_t mask(int layer) const;

 private:
  std::array<uint32_t, 32> rows_;
};

}  // namespace platform
