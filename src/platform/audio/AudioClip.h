#pragma once

#include "platform/scene/Asset.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

  /// `sampleCount` float samples made by `synthesise` when first asked for (on whichever thread
  /// asks first), so a clip nobody plays costs nothing; its length is known before.
  AudioClip(std::string name, int sampleRateHz, size_t sampleCount,
            std::function<std::vector<float>()> synthesise);

  static std::shared_ptr<AudioClip> make(std::string name, int sampleRateHz,
                                         std::vector<float> samples);

  /// Makes the samples now if they are made on demand; safe from any thread.
  void prepare() const;
  /// Whether the samples exist yet.
  bool prepared() const;

  Format format() const { return format_; }
  /// Samples per second (Hz).
  int sampleRate() const { return sampleRate_; }
  /// Number of samples (one channel).
  size_t sampleCount() const;
  /// Length at pitch 1 (seconds).
  double durationSeconds() const { return double(sampleCount()) / sampleRate_; }
  /// Sample i as a float in -1..1, whatever the storage format.
  float sample(size_t i) const;

  const std::vector<int16_t>& int16Samples() const {
    prepare();
    return int16_;
  }
  const std::vector<float>& floatSamples() const {
    prepare();
    return float_;
  }

 private:
  static void clean(std::vector<float>& samples);

  int sampleRate_;
  Format format_;
  size_t declaredCount_ = 0;
  std::vector<int16_t> int16_;
  mutable std::vector<float> float_;
  mutable std::function<std::vector<float>()> synthesise_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{true};
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace platform
