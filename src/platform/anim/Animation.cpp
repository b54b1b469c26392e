#include "platform/anim/Animation.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

void Animation::play() {
  if (!clip) {
    logLine("Animation.play on " + Engine::pathOf(object()) + ": no clip assigned");
    return;
  }
  playback_.start(clip);
}

void Animation::stop() { playback_.stop(); }

void Animation::onEnable() {
  if (playAutomatically && clip) play();
}

void Animation::advance(float dt) {
  if (!playback_.playing()) return;
  // Held here: an event may start another clip, and these events point into this one.
  std::shared_ptr<const AnimationClip> playing = playback_.clip();
  std::vector<const AnimationEvent*> passed;
  playback_.advance(dt, object(), passed);
  if (passed.empty()) return;
  Ref<Animation> self = selfRef<Animation>();
  Object& target = object();
  uint64_t generation = playback_.generation();
  for (const AnimationEvent* event : passed) {
    ClipPlayback::fire(target, *playing, *event);
    // A receiver may have loaded a scene (this component is gone), restarted or stopped the
    // player, or switched it off: the rest of this frame's events belong to a run that is over.
    if (!self || playback_.generation() != generation || !isActiveAndEnabled()) return;
  }
}

}  // namespace platform
