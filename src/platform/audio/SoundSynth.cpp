#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kTableBits = 12;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPhaseScale = 4294967296.0;  // a full period of the 32-bit phase

constexpr int kBlock = 64;

// Gain of a note: linear attack, exponential fall after it, linear release at the end. Filled in
// blocks with no serial dependency between samples, so the compiler can vectorise it.
struct EnvelopeWalk {
  EnvelopeWalk(const SoundSynth::Envelope& e, int64_t length, int rate)
      : length(length),
        attack(std::max<int64_t>(1, int64_t(e.attackSeconds * rate))),
        release(std::clamp<int64_t>(int64_t(e.releaseSeconds * rate), 1,
                                    std::max<int64_t>(1, length))),
        logFall(e.decaySeconds > 0.0f ? -1.0 / (double(e.decaySeconds) * rate) : 0.0) {
    for (int k = 0; k < kBlock; ++k) powers[k] = float(std::exp(logFall * k));
  }

  // The gains of samples first .. first + count - 1 of the note (count <= kBlock).
  void fill(float* gain, int64_t first, int count) const {
    // Level min(1, fall^(n - attack + 1)) stays 1 through the attack, then falls.
    const float base =
        float(std::min(1e30, std::exp(logFall * double(first - attack + 1))));
    const float invAttack = 1.0f / float(attack), invRelease = 1.0f / float(release);
    const float start = float(first), end = float(length);
    for (int k = 0; k < count; ++k) {
      const float n = start + float(k);
      const float a = (n + 1.0f) * invAttack, r = (end - n) * invRelease, d = base * powers[k];
      gain[k] = (a < 1.0f ? a : 1.0f) * (r < 1.0f ? r : 1.0f) * (d < 1.0f ? d : 1.0f);
    }
  }

  int64_t length, attack, release;
  double logFall;
  float powers[kBlock];
};

// Runs body(gain, offset, count) over a span of a note block by block, with the block's gains.
template <typename Body>
void inBlocks(const EnvelopeWalk& env, int64_t first, int64_t count, Body&& body) {
  float gain[kBlock];
  for (int64_t k0 = 0; k0 < count; k0 += kBlock) {
    const int m = int(std::min<int64_t>(kBlock, count - k0));
    env.fill(gain, first + k0, m);
    body(gain, k0, m);
  }
}

}  // namespace

size_t SoundSynth::samplesFor(int sampleRateHz, double lengthSeconds) {
  return size_t(std::max(1.0, std::ceil(lengthSeconds * sampleRateHz)));
}

SoundSynth::SoundSynth(int sampleRateHz, double lengthSeconds, bool loops, uint32_t seed)
    : sampleRate_(sampleRateHz),
      loops_(loops),
      rng_(seed ? seed : 1u),
      track_(samplesFor(sampleRateHz, lengthSeconds), 0.0f),
      sine_(size_t(1) << kTableBits) {
  for (size_t i = 0; i < sine_.size(); ++i)
    sine_[i] = float(std::sin(kTwoPi * double(i) / double(sine_.size())));
}

template <typename Body>
void SoundSynth::spans(int64_t start, int64_t length, Body&& body) {
  // Hands out the note's samples as runs of consecutive track samples, so the inner loops
  // carry no wrap test (a looping track wraps a run that crosses its end).
  const int64_t size = int64_t(track_.size());
  int64_t n = 0;
  while (n < length) {
    int64_t i = start + n;
    if (loops_) {
      i %= size;
      if (i < 0) i += size;
    } else if (i < 0) {
      n -= i;  // skip what lies before the track
      continue;
    } else if (i >= size) {
      return;
    }
    const int64_t run = std::min(length - n, size - i);
    body(track_.data() + i, n, run);
    n += run;
  }
}

template <SoundSynth::Wave W>
float SoundSynth::wave(uint32_t phase) const {
  if constexpr (W == Wave::Sine) {
    constexpr int kFracBits = 32 - kTableBits;
    const uint32_t i = phase >> kFracBits;
    const float frac = float(phase & ((1u << kFracBits) - 1)) * (1.0f / float(1u << kFracBits));
    const float a = sine_[i];
    const float b = sine_[(i + 1) & (sine_.size() - 1)];
    return a + (b - a) * frac;
  } else if constexpr (W == Wave::Triangle) {
    return 4.0f * std::abs(float(phase) * float(1.0 / kPhaseScale) - 0.5f) - 1.0f;
  } else if constexpr (W == Wave::Square) {
    return phase < 0x80000000u ? 1.0f : -1.0f;
  } else {
    return float(phase) * float(2.0 / kPhaseScale) - 1.0f;
  }
}

void SoundSynth::tone(double atSeconds, double lengthSeconds, float startHz, float endHz,
                      float amplitude, Wave w, Envelope envelope, float vibratoHz,
                      float vibratoDepth) {
  switch (w) {
    case Wave::Sine:
      return toneOf<Wave::Sine>(atSeconds, lengthSeconds, startHz, endHz, amplitude, envelope,
                                vibratoHz, vibratoDepth);
    case Wave::Triangle:
      return toneOf<Wave::Triangle>(atSeconds, lengthSeconds, startHz, endHz, amplitude,
                                    envelope, vibratoHz, vibratoDepth);
    case Wave::Square:
      return toneOf<Wave::Square>(atSeconds, lengthSeconds, startHz, endHz, amplitude, envelope,
                                  vibratoHz, vibratoDepth);
    case Wave::Saw:
      return toneOf<Wave::Saw>(atSeconds, lengthSeconds, startHz, endHz, amplitude, envelope,
                               vibratoHz, vibratoDepth);
  }
}

template <SoundSynth::Wave W>
void SoundSynth::toneOf(double atSeconds, double lengthSeconds, float startHz, float endHz,
                        float amplitude, Envelope envelope, float vibratoHz, float vibratoDepth) {
  const int64_t start = int64_t(atSeconds * sampleRate_);
  const int64_t length = int64_t(lengthSeconds * sampleRate_);
  if (length <= 0 || !(startHz > 0.0f) || !(endHz > 0.0f)) return;
  EnvelopeWalk env(envelope, length, sampleRate_);
  uint32_t phase = 0;
  if (startHz == endHz && vibratoDepth == 0.0f) {
    // Most notes hold one pitch: a fixed integer phase step keeps this loop short.
    const uint32_t step = uint32_t(double(startHz) / sampleRate_ * kPhaseScale);
    spans(start, length, [&](float* out, int64_t first, int64_t count) {
      inBlocks(env, first, count, [&](const float* gain, int64_t at, int m) {
        for (int k = 0; k < m; ++k, phase += step) out[at + k] += amplitude * gain[k] * wave<W>(phase);
      });
    });
    return;
  }
  // Exponential glide: the frequency is multiplied by the same ratio every sample.
  const double glide = std::pow(double(endHz) / double(startHz), 1.0 / double(length));
  double step = double(startHz) / sampleRate_ * kPhaseScale;
  const uint32_t vibratoStep = uint32_t(double(vibratoHz) / sampleRate_ * kPhaseScale);
  uint32_t vibratoPhase = 0;
  spans(start, length, [&](float* out, int64_t first, int64_t count) {
    inBlocks(env, first, count, [&](const float* gain, int64_t at, int m) {
      for (int k = 0; k < m; ++k) {
        out[at + k] += amplitude * gain[k] * wave<W>(phase);
        const double wobble = 1.0 + double(vibratoDepth) * wave<Wave::Sine>(vibratoPhase);
        vibratoPhase += vibratoStep;
        phase += uint32_t(int64_t(step * wobble));
        step *= glide;
      }
    });
  });
}

float SoundSynth::nextNoise() {
  // xorshift32: fast, and the same sounds on every run.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_) / 2147483648.0f - 1.0f;
}

float SoundSynth::random() { return (nextNoise() + 1.0f) * 0.5f; }

void SoundSynth::noise(double atSeconds, double lengthSeconds, float amplitude, Envelope envelope,
                       float lowHz, float highHz) {
  const int64_t start = int64_t(atSeconds * sampleRate_);
  const int64_t length = int64_t(lengthSeconds * sampleRate_);
  if (length <= 0) return;
  EnvelopeWalk env(envelope, length, sampleRate_);
  auto coefficient = [&](float hz) {
    return float(1.0 - std::exp(-kTwoPi * std::max(1.0f, hz) / sampleRate_));
  };
  const float high = coefficient(highHz), low = coefficient(lowHz);
  float below = 0.0f, under = 0.0f;
  spans(start, length, [&](float* out, int64_t first, int64_t count) {
    inBlocks(env, first, count, [&](const float* gain, int64_t at, int m) {
      for (int k = 0; k < m; ++k) {
        below += high * (nextNoise() - below);  // low-pass at highHz
        under += low * (below - under);         // what lies under lowHz, removed below
        out[at + k] += amplitude * gain[k] * (below - under);
      }
    });
  });
}

void SoundSynth::bell(double atSeconds, double lengthSeconds, float hz, float amplitude,
                      float decaySeconds) {
  const Envelope strike{0.003f, decaySeconds, 0.05f};
  const Envelope overtone{0.002f, decaySeconds * 0.4f, 0.05f};
  tone(atSeconds, lengthSeconds, hz, hz, amplitude, Wave::Sine, strike);
  tone(atSeconds, lengthSeconds, hz * 2.0f, hz * 2.0f, amplitude * 0.3f, Wave::Sine, overtone);
  tone(atSeconds, lengthSeconds, hz * 3.01f, hz * 3.01f, amplitude * 0.1f, Wave::Sine, overtone);
}

void SoundSynth::normalize(float peak) {
  float top = 0.0f;
  for (float s : track_) top = std::max(top, std::abs(s));
  if (top <= 0.0f) return;
  const float scale = peak / top;
  for (float& s : track_) s *= scale;
}

}  // namespace platform
