/*
 * Plays the sounds of many players through a limited pool of OpenAL sources. Each player has a
 * main voice and a list of one-shots; starting a voice fetches a cached buffer for its clip, takes
 * a source from the pool, applies the settings and plays. A voice that gets no source, or a server
 * without an output, is timed by update() instead, so it still ends on schedule. update() must run
 * regularly: it releases finished voices, whose sources return to the pool, and then drops buffers
 * whose clips nobody else holds. Several outputs may coexist, so the code makes its own context
 * current before it issues AL calls.
 */
#include "platform/audio/AudioServer.h"

#include "platform/log/Log.h"

#include <AL/al.h>
#include "platform/audio/AlExt.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Well inside OpenAL Soft's default of 255 mono sources, leaving room for other users.
constexpr int kMaxSources = 128;
// Sounds fade as 1/distance from 1 unit and stop fading beyond this many units.
constexpr float kMaxDistance = 500.0f;

// Our world is left-handed (+z forward), OpenAL's right-handed (-z forward): mirror z.
glm::vec3 toAl(glm::vec3 v) { return {v.x, v.y, -v.z}; }

// One-shots share the player's settings but ignore its loop flag; otherwise they would never end.
bool loopsForever(const SourceSettings& settings, bool isMain) { return isMain && settings.loop; }

}  // namespace

AudioServer::AudioServer(std::unique_ptr<AlOutput> output) : output_(std::move(output)) {
  if (!output_) return;
  output_->makeCurrent();
  setListener(listenerPosition_, listenerRotation_);
  applyListenerGain();
}

// Releasing the voices first moves every source to the free list, so deleting that list deletes
// them all. Buffers go last because OpenAL refuses to delete one that is still attached to a
// source.
AudioServer::~AudioServer() {
  if (!output_) return;
  output_->makeCurrent();
  for (Player& p : players_) {
    release(p.main);
    for (Voice& v : p.oneShots) release(v);
  }
  for (unsigned s : freeSources_) alDeleteSources(1, &s);
  for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.name);
}

// An id is valid only while its generation matches the slot's. After slot 3 is given up at
// generation 1, the id {3, 1} finds nothing, even once another player uses the slot.
AudioServer::Player* AudioServer::find(PlayerId id) {
  if (id.slot >= players_.size()) return nullptr;
  Player& p = players_[id.slot];
  return p.used && p.generation == id.generation ? &p : nullptr;
}

const AudioServer::Player* AudioServer::find(PlayerId id) const {
  return const_cast<AudioServer*>(this)->find(id);
}

AudioServer::PlayerId AudioServer::addPlayer() {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(players_.size());
    players_.emplace_back();
  }
  players_[slot].used = true;
  return {slot, players_[slot].generation};
}

void AudioServer::removePlayer(PlayerId id) {
  Player* p = find(id);
  if (!p) return;
  // Has to come before the generation changes, since stop() looks the player up by the same id.
  stop(id);
  p->used = false;
  p->settings = {};
  ++p->generation;
  freeSlots_.push_back(id.slot);
}

void AudioServer::play(PlayerId id, const SourceSettings& settings) {
  Player* p = find(id);
  if (!p) return;
  p->settings = settings;
  // Returns the old sources to the pool before start() asks for new ones. This also means that
  // playing with no clip, or an empty one, silences the main voice.
  release(p->main);
  if (settings.clip && settings.clip->sampleCount() > 0) start(p->main, settings, true);
}

void AudioServer::playOneShot(PlayerId id, const SourceSettings& settings, ClipPtr clip,
                              float volumeScale) {
  Player* p = find(id);
  if (!p || !clip || clip->sampleCount() == 0) return;
  p->settings = settings;
  // Finished voices and those whose source was stolen remain as inactive entries until they are
  // erased here or in update().
  std::erase_if(p->oneShots, [](const Voice& v) { return !v.active; });
  Voice voice;
  voice.clip = std::move(clip);
  voice.volumeScale = volumeScale;
  start(voice, settings, false);
  p->oneShots.push_back(std::move(voice));
}

void AudioServer::start(Voice& voice, const SourceSettings& settings, bool isMain) {
  if (isMain) {
    voice.clip = settings.clip;
    voice.volumeScale = 1.0f;
  }
  voice.clipSeconds = 0.0;
  // Marked active before any mixer work, so that each early return below leaves a voice that
  // update() times silently.
  voice.active = true;
  voice.startOrder = nextStartOrder_++;
  if (!output_) return;
  output_->makeCurrent();
  unsigned buffer = bufferFor(voice.clip);
  if (buffer == 0) return;
  voice.source = acquireSource(true);
  if (voice.source == 0) {
    // Out of mixer voices: keep the timing so game logic still sees the sound play.
    if (!warnedNoVoice_) logLine("audio: out of mixer voices, some sounds are not heard");
    warnedNoVoice_ = true;
    return;
  }
  alSourcei(voice.source, AL_BUFFER, ALint(buffer));
  if (settings.spatialBlend > 0.0f && settings.spatialBlend < 1.0f) {
    // The twin may not steal: it only refines the blend, which is not worth cutting off another
    // sound.
    voice.twin = acquireSource(false);
    if (voice.twin != 0) alSourcei(voice.twin, AL_BUFFER, ALint(buffer));
  }
  // Gain, pitch and position are set before playback so that the first samples are already mixed
  // correctly.
  applyTo(voice, settings, isMain);
  if (voice.twin != 0) {
#ifdef __EMSCRIPTEN__
    // The browser's alSourcePlayv throws (it hands the source's name where the source belongs)
    // and stops the page's loop; two plays in one turn of the page start together there.
    alSourcePlay(voice.source);
    alSourcePlay(voice.twin);
#else
    // One call starts both sources together, which keeps the two halves of the crossfade on the
    // same sample.
    const ALuint both[2] = {voice.source, voice.twin};
    alSourcePlayv(2, both);
#endif
  } else {
    alSourcePlay(voice.source);
  }
}

void AudioServer::release(Voice& voice) {
  if (output_) {
    if (voice.source != 0) releaseSource(voice.source);
    if (voice.twin != 0) releaseSource(voice.twin);
  }
  // The reset also drops the voice's hold on its clip, which pruneBuffers() depends on, and makes
  // a second release harmless.
  voice = Voice{};
}

void AudioServer::releaseSource(unsigned source) {
  output_->makeCurrent();
  // OpenAL rejects a buffer change on a playing source, so the stop comes first. Detaching then
  // allows the buffer to be deleted while the source waits in the pool.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  freeSources_.push_back(source);
}

unsigned AudioServer::acquireSource(bool mayStealOneShot) {
  if (freeSources_.empty() && sourceCount_ < kMaxSources) {
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR && source != 0) {
      ++sourceCount_;
      // Set once per source, since reuse does not change them. With the inverse clamped model a
      // sound 4 units away has gain 0.25, and one 800 units away keeps the 0.002 it has at 500.
      alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
      alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
      alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
      return source;
    }
    sourceCount_ = kMaxSources;  // the library refused: stop asking
  }
  if (freeSources_.empty()) {
    if (!mayStealOneShot) return 0;
    // Steal the oldest one-shot that is actually mixing; looping and main voices are kept.
    Voice* oldest = nullptr;
    for (Player& p : players_)
      for (Voice& v : p.oneShots)
        if (v.active && v.source != 0 && (!oldest || v.startOrder < oldest->startOrder))
          oldest = &v;
    if (!oldest) return 0;
    // A one-shot with a twin gives back two sources; one is taken below and the other stays free.
    release(*oldest);
  }
  unsigned source = freeSources_.back();
  freeSources_.pop_back();
  return source;
}

// Returns 0 on failure and caches nothing then, so a later start tries again. The cache is keyed
// by the clip's address, and each entry holds the clip so that the address cannot pass to another
// clip meanwhile.
unsigned AudioServer::bufferFor(const ClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.name;
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) return 0;
  if (clip->format() == AudioClip::Format::Int16)
    alBufferData(name, AL_FORMAT_MONO16, clip->int16Samples().data(),
                 ALsizei(clip->sampleCount() * sizeof(int16_t)), clip->sampleRate());
  else
    alBufferData(name, AL_FORMAT_MONO_FLOAT32, clip->floatSamples().data(),
                 ALsizei(clip->sampleCount() * sizeof(float)), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &name);
    logLine("audio: could not load clip '" + clip->name + "' into the mixer");
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, name};
  return name;
}

void AudioServer::applyTo(const Voice& voice, const SourceSettings& s, bool isMain) const {
  if (voice.source == 0) return;
  // With volume 0.8, scale 0.5 and blend 0.25 the gain is 0.4: the placed source gets 0.1 and the
  // twin 0.3.
  const float gain = s.mute ? 0.0f : s.volume * voice.volumeScale;
  const float blend = s.spatialBlend;
  auto common = [&](ALuint src, float share) {
    alSourcef(src, AL_GAIN, gain * share);
    alSourcef(src, AL_PITCH, s.pitch);
    alSourcei(src, AL_LOOPING, loopsForever(s, isMain) ? AL_TRUE : AL_FALSE);
  };
  auto flat = [&](ALuint src) {
    // Pinned to the listener: neither panned nor attenuated.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
  };
  if (blend <= 0.0f) {
    common(voice.source, 1.0f);
    flat(voice.source);
    return;
  }
  // A partial blend is a crossfade: the placed sound at `blend`, a flat twin at 1 - blend.
  const float placedShare = voice.twin != 0 ? blend : 1.0f;
  // When no twin could be had, the placed source carries the full gain, so the sound does not
  // become quieter.
  common(voice.source, placedShare);
  const glm::vec3 p = toAl(s.position);
  alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(voice.source, AL_POSITION, p.x, p.y, p.z);
  if (voice.twin != 0) {
    common(voice.twin, 1.0f - blend);
    flat(voice.twin);
  }
}

void AudioServer::refresh(Voice& voice, const SourceSettings& s, bool isMain) {
  if (voice.source == 0) return;
  const bool partial = s.spatialBlend > 0.0f && s.spatialBlend < 1.0f;
  if (partial && voice.twin == 0 && sounding(voice)) {
    // The twin joins a sound already playing at the same sample, so the two stay in step.
    voice.twin = acquireSource(false);
    if (voice.twin != 0) {
      ALint offset = 0;
      alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
      alSourcei(voice.twin, AL_BUFFER, ALint(bufferFor(voice.clip)));
      // Runs with the twin already set, so it also lowers the first source to its share of the
      // blend.
      applyTo(voice, s, isMain);
      alSourcei(voice.twin, AL_SAMPLE_OFFSET, offset);
      alSourcePlay(voice.twin);
      return;
    }
  } else if (!partial && voice.twin != 0) {
    releaseSource(voice.twin);
    // Without this the voice would still refer to a source that the pool can hand to another
    // voice.
    voice.twin = 0;
  }
  applyTo(voice, s, isMain);
}

void AudioServer::stop(PlayerId id) {
  Player* p = find(id);
  if (!p) return;
  release(p->main);
  for (Voice& v : p->oneShots) release(v);
  p->oneShots.clear();
}

void AudioServer::stopMain(PlayerId id) {
  if (Player* p = find(id)) release(p->main);
}

void AudioServer::apply(PlayerId id, const SourceSettings& settings) {
  Player* p = find(id);
  if (!p) return;
  p->settings = settings;
  if (!output_) return;
  output_->makeCurrent();
  refresh(p->main, settings, true);
  for (Voice& v : p->oneShots) refresh(v, settings, false);
}

bool AudioServer::sounding(const Voice& voice) const {
  if (!voice.active) return false;
  if (voice.source == 0) return true;  // silent voices end in update()
  // A non-zero source exists only when there is an output, so output_ needs no null check here.
  output_->makeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool AudioServer::isPlaying(PlayerId id) const { return activeVoices(id) > 0; }

int AudioServer::activeVoices(PlayerId id) const {
  const Player* p = find(id);
  if (!p) return 0;
  int count = sounding(p->main) ? 1 : 0;
  for (const Voice& v : p->oneShots) count += sounding(v) ? 1 : 0;
  return count;
}

void AudioServer::update(float dtSeconds) {
  // A negative or non-finite step counts as 0, so silent voices never run backwards.
  const double dt = std::isfinite(dtSeconds) ? std::max(0.0f, dtSeconds) : 0.0;
  for (Player& p : players_) {
    if (!p.used) continue;
    auto advance = [&](Voice& v, bool isMain) {
      if (!v.active) return;
      if (v.source != 0) {
        if (!sounding(v)) release(v);
        return;
      }
      // Silent voices keep game time: the clip lasts duration / pitch seconds.
      v.clipSeconds += dt * p.settings.pitch;
      const double length = v.clip->durationSeconds();
      if (loopsForever(p.settings, isMain))
        v.clipSeconds = std::fmod(v.clipSeconds, length);
      else if (v.clipSeconds >= length)
        release(v);
    };
    advance(p.main, true);
    for (Voice& v : p.oneShots) advance(v, false);
    // Voices are erased only after the loop, because release() inside it resets them in place.
    std::erase_if(p.oneShots, [](const Voice& v) { return !v.active; });
  }
  pruneBuffers();
}

// A player's stored settings also hold its clip, so the buffer stays cached between plays while
// the clip is assigned.
void AudioServer::pruneBuffers() {
  if (!output_) return;
  output_->makeCurrent();
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Only the cache still holds the clip: no source can be using the buffer.
    if (it->second.clip.use_count() == 1) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioServer::setListener(glm::vec3 position, glm::quat rotation) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    return;
  const float length = glm::length(rotation);
  // A zero or non-finite rotation becomes the identity instead of spreading NaN into the
  // orientation.
  rotation = std::isfinite(length) && length > 1e-6f ? rotation / length : glm::quat(1, 0, 0, 0);
  listenerPosition_ = position;
  listenerRotation_ = rotation;
  if (!output_) return;
  output_->makeCurrent();
  const glm::vec3 p = toAl(position);
  // For the identity rotation this gives forward (0, 0, -1) and up (0, 1, 0), OpenAL's own
  // default.
  const glm::vec3 at = toAl(rotation * glm::vec3(0, 0, 1));
  const glm::vec3 up = toAl(rotation * glm::vec3(0, 1, 0));
  const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioServer::setMasterVolume(float volume) {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  applyListenerGain();
}

void AudioServer::setFocusMuted(bool muted) {
  focusMuted_ = muted;
  applyListenerGain();
}

void AudioServer::applyListenerGain() const {
  if (!output_) return;
  output_->makeCurrent();
  // The mute leaves masterVolume_ alone, so regaining focus restores the volume, including one set
  // while muted.
  alListenerf(AL_GAIN, focusMuted_ ? 0.0f : masterVolume_);
}

}  // namespace platform
