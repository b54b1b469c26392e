#pragma once

#include "platform/audio/AudioClip.h"

#include <string>

namespace platform {

/// The background music: a slow, quiet 32-second loop (eight bars of four beats at 60 beats per
/// minute) of a soft pad, a bass and a sparse bell melody. Notes that ring past the end are
/// folded onto the start, so playing it looped has no seam.
class CalmMusic {
 public:
  static constexpr double kLengthSeconds = 32.0;

  /// Deterministic: the same samples on every run.
  static ClipPtr make(int sampleRateHz, std::string name);
};

}  // namespace platform
