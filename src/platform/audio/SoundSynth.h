#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// A small additive synthesiser for the game's built-in sounds: notes and filtered noise mixed
/// into one mono float track. Cheap per sample (table oscillators, no per-sample exp or sin) so
/// the whole sound set is made at start-up in a few milliseconds.
class SoundSynth {
 public:
  enum class Wave { Sine, Triangle, Square, Saw };

  struct Envelope {
    float attackSeconds = 0.002f;   ///< linear rise from 0
    float decaySeconds = 0.0f;      ///< time constant of the fall after the attack; 0 holds
    float releaseSeconds = 0.01f;   ///< linear fade over the end of the note
  };

  /// A track of `lengthSeconds` at `sampleRateHz`. A looping track wraps what runs past its end
  /// back to its start, so the loop has no seam.
  SoundSynth(int sampleRateHz, double lengthSeconds, bool loops = false, uint32_t seed = 1);
  /// The number of samples a track of `lengthSeconds` holds.
  static size_t samplesFor(int sampleRateHz, double lengthSeconds);

  int sampleRate() const { return sampleRate_; }
  size_t size() const { return track_.size(); }

  /// Adds a note starting at `atSeconds`, gliding exponentially from startHz to endHz, with an
  /// optional vibrato (rate in Hz, depth as a fraction of the frequency).
  void tone(double atSeconds, double lengthSeconds, float startHz, float endHz, float amplitude,
            Wave wave, Envelope envelope, float vibratoHz = 0.0f, float vibratoDepth = 0.0f);
  /// Adds white noise band-limited to lowHz..highHz (one-pole filters).
  void noise(double atSeconds, double lengthSeconds, float amplitude, Envelope envelope,
             float lowHz, float highHz);
  /// A struck, bell-like note: a sine with two quieter overtones, decaying.
  void bell(double atSeconds, double lengthSeconds, float hz, float amplitude, float decaySeconds);

  /// Scales the track so its largest sample is `peak` (a silent track stays silent).
  void normalize(float peak);
  /// A uniform number in [0, 1) from the synth's own seeded generator.
  float random();
  std::vector<float> take() { return std::move(track_); }

 private:
  template <Wave W>
  float wave(uint32_t phase) const;
  template <Wave W>
  void toneOf(double atSeconds, double lengthSeconds, float startHz, float endHz, float amplitude,
              Envelope envelope, float vibratoHz, float vibratoDepth);
  float nextNoise();
  // Calls body(out, firstSampleOfNote, count) for each run of track samples the note covers.
  template <typename Body>
  void spans(int64_t start, int64_t length, Body&& body);

  int sampleRate_;
  bool loops_;
  uint32_t rng_;
  std::vector<float> track_;
  std::vector<float> sine_;  // one period, sine_.size() a power of two
};

}  // namespace platform
