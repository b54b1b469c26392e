#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <tuple>

namespace platform {

namespace {

// The pair of keys around `time` and how far between them it lies (0..1).
template <class T>
std::tuple<const T&, const T&, float> bracket(const std::vector<Keyframe<T>>& keys, float time) {
  if (time <= keys.front().time) return {keys.front().value, keys.front().value, 0.0f};
  if (time >= keys.back().time) return {keys.back().value, keys.back().value, 0.0f};
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float f = span > 0 ? (time - prev->time) / span : 1.0f;
  return {prev->value, next->value, f};
}

}  // namespace

Vec3 AnimationClip::sample(const std::vector<Keyframe<Vec3>>& keys, float time) {
  auto [a, b, f] = bracket(keys, time);
  return glm::mix(a, b, f);
}

Quat AnimationClip::sample(const std::vector<Keyframe<Quat>>& keys, float time) {
  auto [a, b, f] = bracket(keys, time);
  // glm::slerp flips one end when needed, so the turn takes the shorter arc.
  return glm::normalize(glm::slerp(a, b, f));
}

}  // namespace platform
