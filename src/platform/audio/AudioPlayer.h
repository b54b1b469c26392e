#pragma once

#include "platform/audio/SourceSettings.h"

#include <memory>

namespace platform {

class AudioDevice;
class AudioServer;

/// One sound source: a clip started by play() plus any number of overlapping one-shots, all
/// sharing its volume, pitch, mute, spatial blend and position. A handle into its device: if the
/// device goes away first the source keeps its settings and goes quiet. Not copyable.
class AudioPlayer {
 public:
  /// A detached source: it keeps settings but plays nothing until attach().
  AudioPlayer();
  explicit AudioPlayer(AudioDevice& device);
  ~AudioPlayer();
  AudioPlayer(AudioPlayer&& other) noexcept;
  AudioPlayer& operator=(AudioPlayer&& other) noexcept;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  /// Moves the source onto a device (stopping what it played on the old one).
  void attach(AudioDevice& device);
  bool attached() const;

  /// Starts the clip from its beginning (restarting it if it plays). No clip: nothing happens.
  void play();
  /// Stops the clip and every one-shot of this source.
  void stop();
  /// Plays a clip once on top of whatever this source plays; volumeScale multiplies the volume
  /// (the product is capped at 1). A null clip is ignored with a log line.
  void playOneShot(ClipPtr clip, float volumeScale = 1.0f);
  /// True while the clip or any one-shot is sounding (in game time on a silent device).
  bool isPlaying() const;
  /// Number of voices sounding now (the clip and the one-shots).
  int activeVoices() const;

  /// Assigning a different clip stops the one that plays (one-shots go on); play() starts it.
  void setClip(ClipPtr clip);
  const ClipPtr& clip() const { return settings_.clip; }
  void setLoop(bool loop);
  bool loop() const { return settings_.loop; }
  /// Linear gain, clamped to 0..1.
  void setVolume(float volume);
  float volume() const { return settings_.volume; }
  /// Playback rate, clamped to 0.01..10 (2 = an octave up, half as long).
  void setPitch(float pitch);
  float pitch() const { return settings_.pitch; }
  /// 0 = flat (heard at the listener, same on both sides), 1 = placed at position(); clamped.
  void setSpatialBlend(float blend);
  float spatialBlend() const { return settings_.spatialBlend; }
  void setMute(bool mute);
  bool mute() const { return settings_.mute; }
  /// World position (scene units); only heard when the spatial blend is above 0.
  void setPosition(glm::vec3 position);
  glm::vec3 position() const { return settings_.position; }

  const SourceSettings& settings() const { return settings_; }
  /// Sets everything but the clip at once (one push to the mixer). Values are clamped as above.
  void setSettings(const SourceSettings& settings);

 private:
  struct Id {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };
  std::shared_ptr<AudioServer> server() const;
  void push();
  void detach();

  std::weak_ptr<AudioServer> server_;
  Id id_;
  SourceSettings settings_;
};

}  // namespace platform
