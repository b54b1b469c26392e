/*
 * Connects the audio components and synthesised sounds to the scene layer: one function binds
 * names to members, the other fills the asset library.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BuiltinSounds.h"
#include "platform/scene/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

void registerAudioTypes(TypeRegistry& types) {
  // The strings are the lookup names and the member pointers the storage, so renaming a C++ member
  // leaves the registered name intact.
  types.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop);
  types.add<AudioListener>("AudioListener");
}

void addBuiltinSounds(AssetLibrary& assets, int sampleRateHz) {
  // The vector is a temporary, so its clip pointers can be moved out.
  for (ClipPtr& clip : BuiltinSounds::onDemand(sampleRateHz)) assets.add(std::move(clip));
}

}  // namespace platform
