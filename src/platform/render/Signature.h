#pragma once
// Internal to the renderer.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

/// Where a signature starts.
inline constexpr uint64_t kSignatureSeed = 14695981039346656037ull;

/// One step of a signature. One-to-one in the hash for a given word and in the word for a given
/// hash, so a signature over the same words but one always differs.
inline uint64_t mixSignatureWord(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
  return hash ^ (hash >> 32);
}

/// Folds `size` bytes into a signature, eight at a time: the queue takes one over every resting
/// caster's matrix on each frame, and a step per byte made that a good part of its work.
inline uint64_t mixSignature(uint64_t hash, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; size >= 8; size -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = mixSignatureWord(hash, word);
  }
  if (size > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, size);
    hash = mixSignatureWord(hash, word ^ uint64_t(size) << 56);
  }
  return hash;
}

}  // namespace platform
