#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// Seedable uniform random numbers; one generator per engine so a seeded run repeats.
class Random {
 public:
  explicit Random(uint64_t seed = 5489u) : engine_(seed) {}

  void seed(uint64_t seed) { engine_.seed(seed); }

  /// Uniform integer in [min, max); returns min when the range is empty.
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }

  /// Uniform float in [min, max] (both ends reachable).
  float range(float min, float max) {
    if (max <= min) return min;
    float t = float(engine_() - engine_.min()) / float(engine_.max() - engine_.min());
    return min + (max - min) * t;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
