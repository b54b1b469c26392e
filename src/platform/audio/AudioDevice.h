#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioServer;

/// The sound output and everything the mixer shares: the listener, the master volume, the mute on
/// focus loss. Sources (AudioPlayer) are made against a device. When no output can be opened the
/// device runs silent: sources still start, report playing for their clip's length in game time
/// (advanced by update()) and end, so game logic that waits on a sound behaves the same.
class AudioDevice {
 public:
  enum class Kind {
    Default,   ///< the system's output device
    Loopback,  ///< mixes into memory only when render() is called (tests)
    None,      ///< no output: silent, timed by update()
  };

  /// Opens the system's default output; falls back to Kind::None with one log line.
  static AudioDevice openDefault();
  /// Opens a loopback device rendering stereo float at the rate; falls back to Kind::None with
  /// one log line.
  static AudioDevice openLoopback(int sampleRateHz = 44100);
  /// A silent device (headless runs). Writes one log line.
  static AudioDevice openNone();
  /// A silent device that writes nothing: the stand-in a source uses when the engine has no
  /// audio system.
  AudioDevice();

  AudioDevice(AudioDevice&&) noexcept;
  AudioDevice& operator=(AudioDevice&&) noexcept;
  ~AudioDevice();

  Kind kind() const { return kind_; }
  /// True when sound actually goes somewhere (Default or Loopback).
  bool hasOutput() const;
  /// Output rate (Hz); 0 for Kind::None.
  int sampleRate() const;

  /// Advances silent voices by the frame's game time (seconds) and frees finished voices.
  /// Call once per frame.
  void update(float dtSeconds);

  /// Places the listener (world position, world rotation; forward is rotation * +z). Call each
  /// frame from the main camera.
  void setListener(glm::vec3 position, glm::quat rotation);
  glm::vec3 listenerPosition() const;

  /// Scales every source: linear gain 0..1 (clamped; non-finite values read as 1).
  void setMasterVolume(float volume);
  float masterVolume() const;

  /// Silences all output while the window has lost focus; set by the window layer.
  void setFocusMuted(bool muted);
  bool focusMuted() const;

  /// Loopback only: mixes `frames` frames and returns them interleaved (left, right), -1..1.
  /// Returns an empty vector on other kinds.
  std::vector<float> render(int frames);

 private:
  friend class AudioPlayer;
  AudioDevice(Kind kind, std::shared_ptr<AudioServer> server);

  Kind kind_;
  std::shared_ptr<AudioServer> server_;
};

}  // namespace platform
