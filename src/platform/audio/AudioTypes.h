#pragma once

namespace platform {

class AssetLibrary;
class TypeRegistry;

/// Registers AudioSource (fields clip, volume, pitch, loop, playOnAwake, spatialBlend, mute;
/// operations Play, Stop) and AudioListener.
void registerAudioTypes(TypeRegistry& types);

/// Synthesises the built-in sounds (see BuiltinSounds) and adds them to the library under their
/// names, so scene files can name them. Takes a few tens of milliseconds.
void addBuiltinSounds(AssetLibrary& assets, int sampleRateHz = 44100);

}  // namespace platform
