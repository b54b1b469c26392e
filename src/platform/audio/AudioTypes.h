#pragma once

namespace platform {

class AssetLibrary;
class TypeRegistry;

/// Registers AudioSource (fields clip, volume, pitch, loop, playOnAwake, spatialBlend, mute;
/// operations Play, Stop) and AudioListener.
void registerAudioTypes(TypeRegistry& types);

/// Adds the built-in sounds (see BuiltinSounds) to the library under their names, so scene files
/// can name them. Each is synthesised when first played, or earlier by the audio system's
/// warm-up (a few tens of milliseconds for them all).
void addBuiltinSounds(AssetLibrary& assets, int sampleRateHz = 44100);

}  // namespace platform
