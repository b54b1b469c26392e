#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/object/Ref.h"

namespace platform {

class Object;

/// The running state of one clip on one object: its time, the objects its tracks write and the
/// events still ahead. Shared by the clip player and the animator's layers.
class ClipPlayback {
 public:
  /// Starts `clip` from its start (null: nothing plays). The next advance writes the pose at 0 and
  /// passes the events at 0 without moving time on, so time counts from the moment of the start.
  void start(std::shared_ptr<const AnimationClip> clip);
  /// Ends the clip where it is; the pose stays as last written.
  void stop();

  /// From start until a clip that does not loop reaches its end.
  bool playing() const { return clip_ && !ended_; }
  /// A clip that does not loop reached its end (or nothing was started): no more pose writes.
  bool ended() const { return ended_; }
  /// The clip started last, also after it ended.
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  /// Seconds into the current pass of the clip.
  double time() const { return time_; }
  /// Changes at every start and stop: events collected before the change are stale.
  uint64_t generation() const { return generation_; }

  /// Moves the clip on by `dt` seconds, writes the pose at the new time to `root` (empty track
  /// path) and its descendants, and appends the events passed on the way, in time order. Each
  /// event is passed once per pass: those in (old time, new time], and again on the next pass of
  /// a looping clip, but at most once in one advance however many passes it spans.
  void advance(float dt, Object& root, std::vector<const AnimationEvent*>& passed);

  /// Calls the operation named by `event` on every component of `target` whose type registers it
  /// (disabled ones too, as with delayed calls), each inside the engine's guard. One log line
  /// when no component has it.
  static void fire(Object& target, const AnimationClip& clip, const AnimationEvent& event);

 private:
  void bind(Object& root);
  void writePose() const;
  void collect(double from, double to, std::vector<const AnimationEvent*>& passed) const;

  std::shared_ptr<const AnimationClip> clip_;
  /// The object each track writes; null when its path found nothing.
  std::vector<ObjectRef> targets_;
  double time_ = 0;
  bool fresh_ = false;
  bool ended_ = true;
  uint64_t generation_ = 0;
};

}  // namespace platform
