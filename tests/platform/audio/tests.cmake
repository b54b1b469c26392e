doors_test(audio_tests
  platform/audio/AudioEngineTest.cpp
  platform/audio/AudioLoopbackTest.cpp
  platform/audio/AudioSilentTest.cpp
  platform/audio/BuiltinSoundsTest.cpp
  platform/audio/SoundSynthTest.cpp)
