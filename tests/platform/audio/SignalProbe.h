#pragma once

// Measurements on rendered sound, shared by the audio tests.

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace probe {

/// The sample rate of the test tones and the loopback device.
inline constexpr int kRate = 44100;

enum class Channel { Left = 0, Right = 1 };

/// A mono 16-bit sine clip.
inline platform::ClipPtr sine(float hz, double seconds, float amplitude = 0.5f, int rate = kRate,
                              const char* name = "test_sine") {
  std::vector<int16_t> samples(size_t(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate)));
  return std::make_shared<platform::AudioClip>(name, rate, std::move(samples));
}

/// Root mean square of one channel of interleaved stereo, frames [from, from + count).
inline double rms(const std::vector<float>& stereo, Channel c, size_t from = 0, size_t count = 0) {
  const size_t frames = stereo.size() / 2;
  if (count == 0 || from + count > frames) count = frames > from ? frames - from : 0;
  if (count == 0) return 0.0;
  double sum = 0.0;
  for (size_t f = from; f < from + count; ++f) {
    const double s = stereo[2 * f + size_t(c)];
    sum += s * s;
  }
  return std::sqrt(sum / double(count));
}

inline double peak(const std::vector<float>& stereo) {
  double top = 0.0;
  for (float s : stereo) top = std::max(top, double(std::abs(s)));
  return top;
}

/// Amplitude of one frequency in one channel (Goertzel), so overlapping sounds can be told apart.
inline double toneLevel(const std::vector<float>& stereo, Channel c, double hz, int rate) {
  const size_t frames = stereo.size() / 2;
  const double w = 2.0 * M_PI * hz / rate;
  const double k = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (size_t f = 0; f < frames; ++f) {
    const double s0 = stereo[2 * f + size_t(c)] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / double(frames);
}

/// Sign changes of one channel (ignoring a small dead band around zero).
inline int zeroCrossings(const std::vector<float>& stereo, Channel c) {
  int count = 0;
  int last = 0;
  for (size_t f = 0; f < stereo.size() / 2; ++f) {
    const float s = stereo[2 * f + size_t(c)];
    const int sign = s > 1e-4f ? 1 : (s < -1e-4f ? -1 : 0);
    if (sign != 0) {
      if (last != 0 && sign != last) ++count;
      last = sign;
    }
  }
  return count;
}

}  // namespace probe
