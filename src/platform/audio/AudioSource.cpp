/*
 * Turns the source's public fields into mixer state and starts or stops its sounds. Playing first
 * checks that the source is active, then runs sync(), and only then starts the player, so a sound
 * begins with current settings. The player is attached at the first sync(), either to the audio
 * system's device or to a private one that update() has to advance itself.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

bool sameFields(const SourceSettings& a, const SourceSettings& b) {
  // Position is left out here; sync() detects movement through the transform version instead.
  return a.loop == b.loop && a.volume == b.volume && a.pitch == b.pitch &&
         a.spatialBlend == b.spatialBlend && a.mute == b.mute;
}

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioPlayer& AudioSource::player() {
  if (!player_.attached()) {
    if (AudioSystem* system = engine().system<AudioSystem>()) {
      player_.attach(system->device());
      system->track(*this);
    } else {
      standIn_ = std::make_unique<AudioDevice>();
      player_.attach(*standIn_);
    }
    pushedVersion_ = 0;  // a fresh mixer source has none of our settings yet
  }
  return player_;
}

void AudioSource::sync() {
  AudioPlayer& p = player();
  if (clip != p.clip()) p.setClip(clip);
  SourceSettings wanted;
  wanted.loop = loop;
  wanted.volume = volume;
  wanted.pitch = pitch;
  wanted.spatialBlend = spatialBlend;
  wanted.mute = mute;
  const uint64_t version = transform().version();
  const bool moved = version != pushedVersion_;
  if (!moved && sameFields(wanted, pushed_)) return;
  // The clip has been handed over before the early return, so a clip change alone still gets
  // through. When only fields changed, the last pushed position is reused.
  wanted.position = moved ? transform().position() : pushed_.position;
  p.setSettings(wanted);
  pushed_ = wanted;
  pushedVersion_ = version;
}

bool AudioSource::playable(const char* what) {
  if (isActiveAndEnabled()) return true;
  logLine(std::string("AudioSource.") + what + " on " + Engine::pathOf(object()) +
          ": the source is inactive, nothing plays");
  return false;
}

void AudioSource::Play() {
  if (!playable("Play")) return;
  sync();
  player_.play();
  if (clip) tellPlayed(*clip);
}

void AudioSource::tellPlayed(const AudioClip& played) {
  if (AudioSystem* system = engine().system<AudioSystem>()) system->played(played, *this);
}

void AudioSource::Stop() { player_.stop(); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!playable("PlayOneShot")) return;
  sync();
  // Keeps a reference for the announcement, because the parameter is moved into the player on the
  // next line.
  std::shared_ptr<AudioClip> played = oneShot;
  player_.playOneShot(std::move(oneShot), volumeScale);
  if (played) tellPlayed(*played);
}

bool AudioSource::isPlaying() const { return player_.isPlaying(); }

void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

// Uses player_ directly, so disabling a source that never played does not attach it to a device.
void AudioSource::onDisable() { player_.stop(); }

void AudioSource::update() {
  // With an audio system the end of frame does this for every source.
  if (!standIn_) return;
  sync();
  standIn_->update(engine().time().deltaTime());
}

}  // namespace platform
