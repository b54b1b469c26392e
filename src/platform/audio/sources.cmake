target_sources(platform PRIVATE
  audio/AlOutput.cpp
  audio/AudioClip.cpp
  audio/AudioDevice.cpp
  audio/AudioListener.cpp
  audio/AudioPlayer.cpp
  audio/AudioServer.cpp
  audio/AudioSource.cpp
  audio/AudioSystem.cpp
  audio/AudioTypes.cpp
  audio/BuiltinSounds.cpp
  audio/CalmMusic.cpp
  audio/SoundSynth.cpp)
# Lets the synthesiser's envelope loops vectorise (branch-free min on floats); nothing there
# reads floating-point exception flags.
set_source_files_properties(audio/SoundSynth.cpp PROPERTIES COMPILE_OPTIONS -fno-trapping-math)
