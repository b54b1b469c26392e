#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/object/Component.h"

#include <memory>

namespace platform {

class AudioDevice;

/// A sound source on a scene object. The public fields are what scene files and game code set;
/// they reach the mixer when the source plays and once per frame (the audio system's end of
/// frame), together with the object's world position. Disabling the source or its object stops
/// it; with playOnAwake it starts each time it becomes active and enabled. Without an audio
/// system in the engine the source still keeps time on a silent stand-in, so isPlaying() behaves.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;  ///< what Play() starts
  float volume = 1.0f;              ///< linear gain 0..1
  float pitch = 1.0f;               ///< playback rate (2 = an octave up, half as long)
  bool loop = false;                ///< Play() repeats the clip until stopped
  bool playOnAwake = true;          ///< play the clip when the source becomes active and enabled
  float spatialBlend = 0.0f;        ///< 0 flat (same on both sides anywhere), 1 placed at the object
  bool mute = false;                ///< silent but still playing

  /// Starts the clip from its beginning. Ignored (with a log line) while the source or its object
  /// is inactive.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays a clip once over whatever plays, scaled by volumeScale (0..1). Ignored while inactive.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  /// True while the clip or any one-shot sounds (in game time when there is no output).
  bool isPlaying() const;

  /// Pushes the fields and the object's position to the mixer; the audio system calls it once
  /// per frame for every active source.
  void sync();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  AudioPlayer& player();
  bool playable(const char* what);
  void tellPlayed(const AudioClip& played);

  std::unique_ptr<AudioDevice> standIn_;  // only when the engine has no audio system
  AudioPlayer player_;
  SourceSettings pushed_;                 // field values last pushed (before clamping)
  uint64_t pushedVersion_ = 0;            // transform version of the last pushed position
};

}  // namespace platform
