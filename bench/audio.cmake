doors_bench(audio_bench audio/AudioBench.cpp)
