#pragma once

#include "platform/audio/AudioClip.h"

#include <glm/vec3.hpp>

namespace platform {

/// What a sound source asks of the mixer; the audio server applies it to every voice of the source.
struct SourceSettings {
  ClipPtr clip;               ///< what play() starts
  bool loop = false;          ///< the clip started by play() repeats; one-shots never loop
  float volume = 1.0f;        ///< linear gain 0..1
  float pitch = 1.0f;         ///< playback rate: 2 is an octave up and half as long
  float spatialBlend = 0.0f;  ///< 0 flat (at the listener), 1 fully placed at `position`
  bool mute = false;          ///< silences the source; it keeps playing
  glm::vec3 position{0.0f};   ///< world position (scene units; +x right, +y up, +z forward)
};

}  // namespace platform
