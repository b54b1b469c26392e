/*
 * Wraps a shared audio server and an optional output behind one handle. The open functions try to
 * create an output and pass it to a new server; when that fails, they build the server with none
 * and report Kind::None, so callers get a usable device either way. The remaining calls forward to
 * the server. Moving a device away leaves its server pointer null, which is why the forwarders
 * check it first and fall back to neutral values.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioServer.h"
#include "platform/log/Log.h"

namespace platform {

AudioDevice::AudioDevice(Kind kind, std::shared_ptr<AudioServer> server)
    : kind_(kind), server_(std::move(server)) {}

AudioDevice::AudioDevice() : AudioDevice(Kind::None, std::make_shared<AudioServer>(nullptr)) {}

AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;
AudioDevice::~AudioDevice() = default;

AudioDevice AudioDevice::openDefault() {
  std::string error;
  auto output = AlOutput::openDefault(error);
  if (!output) {
    logLine("audio: " + error + ", running silent");
    return AudioDevice(Kind::None, std::make_shared<AudioServer>(nullptr));
  }
  // Logged before the move below, which leaves `output` null.
  logDebug("audio: output on '" + output->deviceName() + "' at " +
          std::to_string(output->sampleRate()) + " Hz");
  return AudioDevice(Kind::Default, std::make_shared<AudioServer>(std::move(output)));
}

AudioDevice AudioDevice::openLoopback(int sampleRateHz) {
  std::string error;
  auto output = AlOutput::openLoopback(sampleRateHz, error);
  if (!output) {
    logLine("audio: " + error + ", running silent");
    return AudioDevice(Kind::None, std::make_shared<AudioServer>(nullptr));
  }
  return AudioDevice(Kind::Loopback, std::make_shared<AudioServer>(std::move(output)));
}

AudioDevice AudioDevice::openNone() {
  logDebug("audio: no output device requested, running silent");
  return AudioDevice(Kind::None, std::make_shared<AudioServer>(nullptr));
}

// False both for a silent server and for a moved-from device, so callers that test it may
// dereference the server and its output.
bool AudioDevice::hasOutput() const { return server_ && server_->output(); }

int AudioDevice::sampleRate() const { return hasOutput() ? server_->output()->sampleRate() : 0; }

void AudioDevice::update(float dtSeconds) {
  if (server_) server_->update(dtSeconds);
}

void AudioDevice::setListener(glm::vec3 position, glm::quat rotation) {
  if (server_) server_->setListener(position, rotation);
}

glm::vec3 AudioDevice::listenerPosition() const {
  return server_ ? server_->listenerPosition() : glm::vec3(0.0f);
}

void AudioDevice::setMasterVolume(float volume) {
  if (server_) server_->setMasterVolume(volume);
}

float AudioDevice::masterVolume() const { return server_ ? server_->masterVolume() : 1.0f; }

void AudioDevice::setFocusMuted(bool muted) {
  if (server_) server_->setFocusMuted(muted);
}

bool AudioDevice::focusMuted() const { return server_ && server_->focusMuted(); }

std::vector<float> AudioDevice::render(int frames) {
  // Rejecting frames <= 0 also keeps a negative count from turning into a huge size in the cast
  // below.
  if (!hasOutput() || !server_->output()->isLoopback() || frames <= 0) return {};
  // Two floats per frame, left and right: 512 frames need 1024 values.
  std::vector<float> out(size_t(frames) * 2, 0.0f);
  server_->output()->render(out.data(), frames);
  return out;
}

}  // namespace platform
