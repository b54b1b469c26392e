#pragma once

#include "platform/scene/Asset.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Mono PCM sound data: an asset that scenes reference by its name. The samples never change once
/// made, so one clip is shared by every source that plays it. Mono so the mixer can place it in 3D.
class AudioClip final : public Asset {
 public:
  enum class Format { Int16, Float32 };

  /// 16-bit signed samples. Throws std::invalid_argument for a sample rate outside 1000..192000 Hz.
  AudioClip(std::string name, int sampleRateHz, std::vector<int16_t> samples);
  /// Float samples, nominally in -1..1 (clipped on output). Non-finite samples become 0.
  AudioClip(std::string name, int sampleRateHz, std::vector<float> samples);

  static std::shared_ptr<AudioClip> make(std::string name, int sampleRateHz,
                                         std::vector<float> samples);

  Format format() const { return format_; }
  /// Samples per second (Hz).
  int sampleRate() const { return sampleRate_; }
  /// Number of samples (one channel).
  size_t sampleCount() const;
  /// Length at pitch 1 (seconds).
  double durationSeconds() const { return double(sampleCount()) / sampleRate_; }
  /// Sample i as a float in -1..1, whatever the storage format.
  float sample(size_t i) const;

  const std::vector<int16_t>& int16Samples() const { return int16_; }
  const std::vector<float>& floatSamples() const { return float_; }

 private:
  int sampleRate_;
  Format format_;
  std::vector<int16_t> int16_;
  std::vector<float> float_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace platform
