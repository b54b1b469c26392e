/*
 * Keeps a source's settings locally and mirrors them to a player slot in the audio server. Setters
 * clean the value, store it and push the whole settings block; play calls send the same block
 * along. The server is held weakly and locked for each call, so once it is gone the calls only
 * change local state. The slot belongs to exactly one handle, which gives it back on detach,
 * destruction or reassignment.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioServer.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Non-finite input is tested first because std::clamp would let NaN through. Most setters pass the
// current value as fallback: setPitch(20) stores 10, while setPitch(NaN) leaves the pitch as it
// was.
float clampOr(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// The header only forward-declares AudioServer, so it cannot name the nested PlayerId and keeps
// its own pair.
AudioServer::PlayerId toServer(uint32_t slot, uint32_t generation) { return {slot, generation}; }

}  // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::AudioPlayer(AudioDevice& device) { attach(device); }

AudioPlayer::~AudioPlayer() { detach(); }

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : server_(std::move(other.server_)), id_(other.id_), settings_(std::move(other.settings_)) {
  // An empty server pointer stops the moved-from object's destructor from removing the slot this
  // object now owns.
  other.server_.reset();
}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
  if (this != &other) {
    // Gives back the slot held so far; overwriting the id first would leave that player behind in
    // its server.
    detach();
    server_ = std::move(other.server_);
    id_ = other.id_;
    settings_ = std::move(other.settings_);
    other.server_.reset();
  }
  return *this;
}

void AudioPlayer::attach(AudioDevice& device) {
  detach();
  // A moved-from device has no server; the source then stays detached with its settings intact.
  if (!device.server_) return;
  auto id = device.server_->addPlayer();
  server_ = device.server_;
  id_ = {id.slot, id.generation};
  // A new slot starts with default settings, so the stored ones are sent at once.
  push();
}

bool AudioPlayer::attached() const { return server() != nullptr; }

void AudioPlayer::detach() {
  if (auto s = server()) s->removePlayer(toServer(id_.slot, id_.generation));
  server_.reset();
}

std::shared_ptr<AudioServer> AudioPlayer::server() const { return server_.lock(); }

void AudioPlayer::push() {
  if (auto s = server()) s->apply(toServer(id_.slot, id_.generation), settings_);
}

void AudioPlayer::play() {
  if (auto s = server()) s->play(toServer(id_.slot, id_.generation), settings_);
}

void AudioPlayer::stop() {
  if (auto s = server()) s->stop(toServer(id_.slot, id_.generation));
}

void AudioPlayer::playOneShot(ClipPtr clip, float volumeScale) {
  if (!clip) {
    logLine("audio: PlayOneShot called without a clip");
    return;
  }
  volumeScale = clampOr(volumeScale, 0.0f, 1.0f, 1.0f);
  if (auto s = server())
    s->playOneShot(toServer(id_.slot, id_.generation), settings_, std::move(clip), volumeScale);
}

bool AudioPlayer::isPlaying() const {
  auto s = server();
  return s && s->isPlaying(toServer(id_.slot, id_.generation));
}

int AudioPlayer::activeVoices() const {
  auto s = server();
  return s ? s->activeVoices(toServer(id_.slot, id_.generation)) : 0;
}

void AudioPlayer::setClip(ClipPtr clip) {
  // Compares pointers: setting the same clip again does not interrupt it.
  if (clip == settings_.clip) return;
  settings_.clip = std::move(clip);
  if (auto s = server()) {
    // The main voice still plays the old clip, and apply() alone would not change that.
    s->stopMain(toServer(id_.slot, id_.generation));
    s->apply(toServer(id_.slot, id_.generation), settings_);
  }
}

void AudioPlayer::setLoop(bool loop) {
  settings_.loop = loop;
  push();
}

void AudioPlayer::setVolume(float volume) {
  settings_.volume = clampOr(volume, 0.0f, 1.0f, settings_.volume);
  push();
}

void AudioPlayer::setPitch(float pitch) {
  settings_.pitch = clampOr(pitch, 0.01f, 10.0f, settings_.pitch);
  push();
}

void AudioPlayer::setSpatialBlend(float blend) {
  settings_.spatialBlend = clampOr(blend, 0.0f, 1.0f, settings_.spatialBlend);
  push();
}

void AudioPlayer::setMute(bool mute) {
  settings_.mute = mute;
  push();
}

void AudioPlayer::setPosition(glm::vec3 position) {
  // One bad coordinate rejects the whole position, so x, y and z always come from the same call.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    return;
  settings_.position = position;
  push();
}

// Each field is checked on its own: a NaN volume keeps the old volume while the other fields are
// still taken over.
void AudioPlayer::setSettings(const SourceSettings& settings) {
  settings_.loop = settings.loop;
  settings_.volume = clampOr(settings.volume, 0.0f, 1.0f, settings_.volume);
  settings_.pitch = clampOr(settings.pitch, 0.01f, 10.0f, settings_.pitch);
  settings_.spatialBlend = clampOr(settings.spatialBlend, 0.0f, 1.0f, settings_.spatialBlend);
  settings_.mute = settings.mute;
  if (std::isfinite(settings.position.x) && std::isfinite(settings.position.y) &&
      std::isfinite(settings.position.z))
    settings_.position = settings.position;
  push();
}

}  // namespace platform
