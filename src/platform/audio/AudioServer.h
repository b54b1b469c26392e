#pragma once

#include "platform/audio/AlOutput.h"
#include "platform/audio/SourceSettings.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

/// Private to the audio module: owns the output (or none) and every voice. Sources are handles
/// (slot + generation) into it, so a source that outlives its device simply goes quiet.
class AudioServer {
 public:
  struct PlayerId {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };

  /// A null output runs silent: voices still start, advance with update() and end.
  explicit AudioServer(std::unique_ptr<AlOutput> output);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  AlOutput* output() const { return output_.get(); }

  PlayerId addPlayer();
  void removePlayer(PlayerId id);

  void play(PlayerId id, const SourceSettings& settings);
  void playOneShot(PlayerId id, const SourceSettings& settings, ClipPtr clip, float volumeScale);
  void stop(PlayerId id);
  void stopMain(PlayerId id);
  void apply(PlayerId id, const SourceSettings& settings);
  bool isPlaying(PlayerId id) const;
  int activeVoices(PlayerId id) const;

  void update(float dtSeconds);
  void setListener(glm::vec3 position, glm::quat rotation);
  glm::vec3 listenerPosition() const { return listenerPosition_; }
  glm::quat listenerRotation() const { return listenerRotation_; }
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  void setFocusMuted(bool muted);
  bool focusMuted() const { return focusMuted_; }

 private:
  struct Voice {
    unsigned source = 0;  // AL source name; 0 for a silent voice
    unsigned twin = 0;    // flat companion while the spatial blend is between 0 and 1
    ClipPtr clip;
    float volumeScale = 1.0f;
    double clipSeconds = 0.0;  // position of a silent voice in the clip
    uint64_t startOrder = 0;
    bool active = false;
  };
  struct Player {
    uint32_t generation = 1;
    bool used = false;
    SourceSettings settings;
    Voice main;
    std::vector<Voice> oneShots;
  };

  Player* find(PlayerId id);
  const Player* find(PlayerId id) const;
  void start(Voice& voice, const SourceSettings& settings, bool isMain);
  void release(Voice& voice);
  bool sounding(const Voice& voice) const;
  void applyTo(const Voice& voice, const SourceSettings& settings, bool isMain) const;
  // applyTo(), adding or dropping the flat twin when the blend moved into or out of 0..1.
  void refresh(Voice& voice, const SourceSettings& settings, bool isMain);
  unsigned acquireSource(bool mayStealOneShot);
  void releaseSource(unsigned source);
  unsigned bufferFor(const ClipPtr& clip);
  void applyListenerGain() const;
  void pruneBuffers();

  std::unique_ptr<AlOutput> output_;
  std::vector<Player> players_;
  std::vector<uint32_t> freeSlots_;
  std::vector<unsigned> freeSources_;
  int sourceCount_ = 0;
  int sourceLimit_ = 0;
  bool warnedNoVoice_ = false;
  uint64_t nextStartOrder_ = 1;
  struct Buffer {
    ClipPtr clip;
    unsigned name = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  glm::vec3 listenerPosition_{0.0f};
  glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float masterVolume_ = 1.0f;
  bool focusMuted_ = false;
};

}  // namespace platform
