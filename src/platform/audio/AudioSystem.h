#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/object/Ref.h"
#include "platform/scene/System.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace platform {

class AudioClip;
class AudioListener;
class AudioSource;

/// The engine's audio stage. At the end of every frame (after the camera rig has placed the
/// cameras and the frame's destructions ran) it places the listener on the active AudioListener,
/// or else on the object tagged "MainCamera", pushes every active source's fields and position
/// to the mixer, and advances the device by the frame's duration.
class AudioSystem : public System {
 public:
  explicit AudioSystem(AudioDevice device);
  ~AudioSystem() override;

  AudioDevice& device() { return device_; }
  /// Scales every source: linear gain 0..1.
  void setMasterVolume(float volume) { device_.setMasterVolume(volume); }
  float masterVolume() const { return device_.masterVolume(); }
  /// Silences everything while the window has no focus (set by the window layer).
  void setFocusMuted(bool muted) { device_.setFocusMuted(muted); }

  /// The object the listener followed at the last end of frame (null when none).
  ObjectRef listenerObject() const { return listenerObject_; }

  void endFrame(Engine& engine) override;

  /// Told of every clip a source starts (Play, PlayOneShot, play on awake), whether or not it is
  /// heard: muted, at volume 0 or without an output device. Captions listen here. Returns an id
  /// for removePlayListener.
  using PlayListener = std::function<void(const AudioClip& clip, const AudioSource& source)>;
  int addPlayListener(PlayListener listener);
  void removePlayListener(int id);

  /// Called by sources and listeners; not for game code.
  void played(const AudioClip& clip, const AudioSource& source);
  void track(AudioSource& source);
  void listenerEnabled(AudioListener& listener);

 private:
  ObjectRef findListener(Engine& engine);

  /// With a sound card, synthesises the clips not played yet on a worker thread once the first
  /// frame is out, so their first play has nothing to wait for.
  void warmUp(Engine& engine);

  AudioDevice device_;
  std::thread warmer_;
  std::atomic<bool> stopWarming_{false};
  bool warmed_ = false;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;  // in the order they were enabled
  ObjectRef listenerObject_;
  std::vector<std::pair<int, PlayListener>> playListeners_;
  int nextPlayListener_ = 1;
};

}  // namespace platform
