/*
 * Holds a clip's samples as 16-bit integers or floats, given up front or synthesised on first
 * need. A synthesised clip has its rate and length from construction; prepare() makes the samples
 * once and announces them through ready_. Reading a sample triggers that work, while asking for
 * the count does not.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

// Returns the rate so that it can run in the initialiser lists, rejecting a bad one before the
// samples are taken over.
int checkedRate(const std::string& name, int rate) {
  if (rate < 1000 || rate > 192000)
    throw std::invalid_argument("audio clip '" + name + "': sample rate " + std::to_string(rate) +
                                " Hz is outside 1000..192000");
  return rate;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, int sampleRateHz, std::vector<int16_t> samples)
    : sampleRate_(checkedRate(clipName, sampleRateHz)),
      format_(Format::Int16),
      int16_(std::move(samples)) {
  // Moved only in the body, because the initialiser list still reads clipName for the error
  // message.
  name = std::move(clipName);
}

AudioClip::AudioClip(std::string clipName, int sampleRateHz, std::vector<float> samples)
    : sampleRate_(checkedRate(clipName, sampleRateHz)),
      format_(Format::Float32),
      float_(std::move(samples)) {
  name = std::move(clipName);
  clean(float_);
}

AudioClip::AudioClip(std::string clipName, int sampleRateHz, size_t sampleCount,
                     std::function<std::vector<float>()> synthesise)
    : sampleRate_(checkedRate(clipName, sampleRateHz)),
      format_(Format::Float32),
      declaredCount_(sampleCount),
      synthesise_(std::move(synthesise)),
      ready_(false) {
  name = std::move(clipName);
}

void AudioClip::clean(std::vector<float>& samples) {
  // NaN and infinities become silence; finite values beyond 1 are kept.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
}

void AudioClip::prepare() const {
  if (ready_.load(std::memory_order_acquire)) return;
  // Concurrent callers wait here for the one synthesis. If it throws, the flag stays unset and a
  // later call tries again.
  std::call_once(made_, [this] {
    float_ = synthesise_();
    // The length was told before: the clip keeps it, as sources may already have timed it.
    float_.resize(declaredCount_, 0.0f);
    clean(float_);
    synthesise_ = nullptr;
    // Comes last, so a thread that sees true through the acquire load also sees the finished
    // samples.
    ready_.store(true, std::memory_order_release);
  });
}

bool AudioClip::prepared() const { return ready_.load(std::memory_order_acquire); }

std::shared_ptr<AudioClip> AudioClip::make(std::string name, int sampleRateHz,
                                           std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), sampleRateHz, std::move(samples));
}

size_t AudioClip::sampleCount() const {
  if (!prepared()) return declaredCount_;
  return format_ == Format::Int16 ? int16_.size() : float_.size();
}

float AudioClip::sample(size_t i) const {
  prepare();
  // Maps -32768 to -1 and 32767 to just under 1; at() throws for an index past the end.
  if (format_ == Format::Int16) return float(int16_.at(i)) / 32768.0f;
  return float_.at(i);
}

}  // namespace platform
