/*
 * Stores which layers meet as one 32-bit row per layer, with each pair written in both rows so a
 * lookup reads only one.
 */
#include "platform/physics/LayerMatrix.h"

namespace platform {
namespace {
bool inRange(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

void LayerMatrix::set(int a, int b, bool collide) {
  if (!inRange(a) || !inRange(b)) return;
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

bool LayerMatrix::collides(int a, int b) const {
  // The shift binds before the &, so bit b of row a decides.
  return inRange(a) && inRange(b) && (rows_[a] >> b & 1u) != 0;
}

uint32_t LayerMatrix::mask(int layer) const { return inRange(layer) ? rows_[layer] : 0u; }

}  // namespace platform
