#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {

AudioSystem::AudioSystem(AudioDevice device) : device_(std::move(device)) {}

AudioSystem::~AudioSystem() {
  stopWarming_ = true;
  if (warmer_.joinable()) warmer_.join();
}

void AudioSystem::warmUp(Engine& engine) {
  warmed_ = true;
  if (!device_.hasOutput()) return;  // headless: a clip is made when something plays it
#ifdef __EMSCRIPTEN__
  return;  // a page has one thread: there too each clip is made when it first plays
#endif
  std::vector<ClipPtr> clips;
  for (ClipPtr& clip : engine.assets().all<AudioClip>())
    if (!clip->prepared()) clips.push_back(std::move(clip));
  if (clips.empty()) return;
  warmer_ = std::thread([this, clips = std::move(clips)] {
    for (const ClipPtr& clip : clips) {
      if (stopWarming_) return;
      clip->prepare();
    }
  });
}

void AudioSystem::track(AudioSource& source) { sources_.push_back(source.selfRef<AudioSource>()); }

int AudioSystem::addPlayListener(PlayListener listener) {
  playListeners_.emplace_back(nextPlayListener_, std::move(listener));
  return nextPlayListener_++;
}

void AudioSystem::removePlayListener(int id) {
  std::erase_if(playListeners_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::played(const AudioClip& clip, const AudioSource& source) {
  // A listener may add or remove listeners while it is told.
  const auto listeners = playListeners_;
  for (const auto& [id, listener] : listeners) listener(clip, source);
}

void AudioSystem::listenerEnabled(AudioListener& listener) {
  Ref<AudioListener> ref = listener.selfRef<AudioListener>();
  std::erase(listeners_, ref);
  listeners_.push_back(ref);
}

ObjectRef AudioSystem::findListener(Engine& engine) {
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return (*it)->gameObject();
  // Looked up every frame: the camera may change, and a scene load brings a new one.
  return engine.findWithTag("MainCamera");
}

void AudioSystem::endFrame(Engine& engine) {
  listenerObject_ = findListener(engine);
  if (Object* o = listenerObject_.get())
    device_.setListener(o->transform().position(), o->transform().rotation());
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get(); s->isActiveAndEnabled()) s->sync();
  device_.update(engine.time().deltaTime());
  if (!warmed_) warmUp(engine);
}

}  // namespace platform
