#pragma once

#include <string>
#include <vector>

#include "platform/object/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/BindableEvent.h"

namespace platform {

/// One key of a track: a value at a clip time (seconds).
template <class T>
struct Keyframe {
  float time = 0;
  T value{};
};

/// Local pose keys of one object: the clip player's own object (empty path) or a descendant by
/// relative path ("Hinge/Leaf"). A channel without keys leaves that part of the pose alone.
struct AnimationTrack {
  std::string path;
  std::vector<Keyframe<Vec3>> position;
  /// Spherically interpolated; each segment turns the short way, so keys of a spin must be less
  /// than 180 degrees apart.
  std::vector<Keyframe<Quat>> rotation;
  std::vector<Keyframe<Vec3>> scale;
};

/// At `time` (seconds) the registered operation `operation` is called, with `argument` when given,
/// on the components of the playing object.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  EventArgument argument;
};

/// Keyframed local poses and timed events: what a clip player or an animator state plays.
/// Defined in the "clips" section of a scene file.
class AnimationClip final : public Asset {
 public:
  /// Duration in seconds.
  float length = 0;
  /// Starts over at the end instead of stopping.
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  /// Ordered by time.
  std::vector<AnimationEvent> events;

  /// Value of a channel at `time` (seconds): linear between keys, the first key's value before it,
  /// the last key's after it. Keys must be ordered by time and not empty.
  static Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float time);
  /// Rotation at `time`: spherical interpolation along the shorter arc.
  static Quat sample(const std::vector<Keyframe<Quat>>& keys, float time);
};

}  // namespace platform
