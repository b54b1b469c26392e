#pragma once

#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/object/Component.h"

namespace platform {

/// Clip player: plays one clip at a time on its object (and the descendants its tracks name), and
/// calls the operations its events name on the components of its object. Advanced by
/// AnimationSystem each frame while active and enabled.
class Animation : public Component {
 public:
  /// The assigned clip, the one play() starts. Assigning does not stop the clip that plays.
  std::shared_ptr<AnimationClip> clip;
  /// Plays the assigned clip each time the component becomes active and enabled.
  bool playAutomatically = false;

  void setClip(std::shared_ptr<AnimationClip> newClip) { clip = std::move(newClip); }
  /// Starts the assigned clip from its start, in place of any clip that plays. Without an assigned
  /// clip: one log line, and the clip that plays goes on.
  void play();
  /// Ends the clip that plays; the pose stays as it is.
  void stop();
  /// From play() until a clip that does not loop has reached its end. A clip that has ended no
  /// longer writes its pose, so code may move the object.
  bool isPlaying() const { return playback_.playing(); }
  /// The clip started last (it may have ended); null before the first play.
  const AnimationClip* playingClip() const { return playback_.clip().get(); }
  /// Seconds into the clip started last.
  float time() const { return float(playback_.time()); }

  void onEnable() override;

  /// One frame of `dt` seconds: pose, then the events passed. Called by AnimationSystem.
  void advance(float dt);

 private:
  ClipPlayback playback_;
};

}  // namespace platform
