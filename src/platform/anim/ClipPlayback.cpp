#include "platform/anim/ClipPlayback.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

// Before every key and event: the lower bound that lets an advance pass the events at 0.
constexpr double kBeforeStart = -1;

}  // namespace

void ClipPlayback::start(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  targets_.clear();
  time_ = 0;
  fresh_ = clip_ != nullptr;
  ended_ = clip_ == nullptr;
  ++generation_;
}

void ClipPlayback::stop() {
  ended_ = true;
  fresh_ = false;
  ++generation_;
}

void ClipPlayback::advance(float dt, Object& root, std::vector<const AnimationEvent*>& passed) {
  if (!clip_ || ended_) return;
  const AnimationClip& clip = *clip_;
  double length = clip.length;
  double from = time_;
  double to = time_ + std::max(0.0f, dt);
  if (fresh_) {
    fresh_ = false;
    bind(root);
    from = kBeforeStart;
    to = 0;
  }
  if (clip.loop && to >= length) {
    // Reaching the end of a pass is reaching the start of the next one. A frame that wraps more
    // than once (a stall, a long step) passes each event once: footsteps must not pile up into
    // one burst.
    const bool wholePass = to - from >= length;
    double end = std::fmod(to, length);
    collect(from, length, passed);
    collect(kBeforeStart, wholePass ? from : end, passed);
    time_ = end;
    writePose();
    return;
  }
  if (!clip.loop && to >= length) {
    to = length;
    ended_ = true;
  }
  collect(from, to, passed);
  time_ = to;
  writePose();
}

void ClipPlayback::bind(Object& root) {
  const AnimationClip& clip = *clip_;
  targets_.assign(clip.tracks.size(), ObjectRef());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const std::string& path = clip.tracks[i].path;
    targets_[i] = path.empty() ? root.ref() : root.transform().find(path);
    if (!targets_[i])
      logLine("clip '" + clip.name + "' on " + Engine::pathOf(root) + ": no object at track path '" + path + "'");
  }
}

void ClipPlayback::writePose() const {
  const AnimationClip& clip = *clip_;
  float t = float(time_);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Object* o = targets_[i].get();
    if (!o) continue;
    const AnimationTrack& track = clip.tracks[i];
    Transform& tf = o->transform();
    if (!track.position.empty()) tf.setLocalPosition(AnimationClip::sample(track.position, t));
    if (!track.rotation.empty()) tf.setLocalRotation(AnimationClip::sample(track.rotation, t));
    if (!track.scale.empty()) tf.setLocalScale(AnimationClip::sample(track.scale, t));
  }
}

void ClipPlayback::collect(double from, double to, std::vector<const AnimationEvent*>& passed) const {
  for (const AnimationEvent& e : clip_->events)
    if (double(e.time) > from && double(e.time) <= to) passed.push_back(&e);
}

void ClipPlayback::fire(Object& target, const AnimationClip& clip, const AnimationEvent& event) {
  Engine& engine = target.engine();
  // Handles, not pointers: a receiver may add or destroy components of this object.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target.components()) {
    const TypeInfo* type = c->typeInfo();
    if (type && type->operation(event.operation)) receivers.push_back(c->selfRef<Component>());
  }
  if (receivers.empty()) {
    logLine("animation event " + event.operation + " of clip '" + clip.name + "' on " + Engine::pathOf(target) +
            ": no component has that operation");
    return;
  }
  std::string callback = "animation event " + event.operation;
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const OperationInfo* op = c->typeInfo()->operation(event.operation);
    engine.call(*c, callback.c_str(), [&] { op->call(*c, event.argument); });
  }
}

}  // namespace platform
