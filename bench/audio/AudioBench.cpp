/*
 * Times the making of built-in sounds and, apart from it, one frame of work on playing sources.
 * The sound benchmarks pass each result to DoNotOptimize, so the compiler cannot drop work whose
 * value is never read. The frame benchmark creates its device, clip and players before the timed
 * loop.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/BuiltinSounds.h"
#include "platform/audio/CalmMusic.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

using namespace platform;

// The whole start-up sound set: the target is well under 100 ms.
static void BM_BuiltinSoundsMake(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuiltinSounds::make(44100));
}
BENCHMARK(BM_BuiltinSoundsMake)->Unit(benchmark::kMillisecond);

static void BM_CalmMusicMake(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CalmMusic::make(22050, "music"));
}
BENCHMARK(BM_CalmMusicMake)->Unit(benchmark::kMillisecond);

static void BM_EffectsMake(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuiltinSounds::buttonClick(44100));
    benchmark::DoNotOptimize(BuiltinSounds::doorOpen(44100));
    // Variants run from 1 to kStoneSteps inclusive, so the reported time covers kStoneSteps + 2
    // sounds, not one.
    for (int v = 1; v <= BuiltinSounds::kStoneSteps; ++v)
      benchmark::DoNotOptimize(BuiltinSounds::stepStone(44100, v));
  }
}
BENCHMARK(BM_EffectsMake)->Unit(benchmark::kMicrosecond);

// One frame of game-side audio work with many sources: settings pushed, then the update.
static void BM_FrameWith64Sources(benchmark::State& state) {
  setLogEcho(false);
  AudioDevice device = AudioDevice::openLoopback(44100);
  auto clip = BuiltinSounds::knock(44100);
  // Declared after the device, so the players are destroyed before it.
  std::vector<AudioPlayer> players;
  for (int i = 0; i < 64; ++i) {
    players.emplace_back(device);
    players.back().setClip(clip);
    players.back().setLoop(true);
    players.back().setSpatialBlend(1.0f);
    players.back().play();
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.016f;
    // Sources and listener share t: source 5 stays at (5, -1, 0) from the listener while both move
    // along z.
    for (size_t i = 0; i < players.size(); ++i) players[i].setPosition({float(i), 0.0f, t});
    device.setListener({0, 1, t}, glm::quat(1, 0, 0, 0));
    device.update(0.016f);
  }
}
BENCHMARK(BM_FrameWith64Sources)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
