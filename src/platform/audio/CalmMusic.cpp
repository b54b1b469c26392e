#include "platform/audio/CalmMusic.h"

#include "platform/audio/SoundSynth.h"

#include <cmath>

namespace platform {
namespace {

using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;

constexpr double kBar = 4.0;  // seconds: four beats at 60 per minute

float hz(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

struct Chord {
  int bass;
  int pad[4];
};

// Am7, Fmaj7, Cmaj7, G6: a gentle minor-major sway that resolves back to its start.
constexpr Chord kChords[] = {
    {45, {57, 60, 64, 67}},
    {41, {53, 57, 60, 64}},
    {48, {55, 60, 64, 71}},
    {43, {55, 59, 62, 64}},
};

// A minor pentatonic over A4..A5: any of these sits well over every chord above.
constexpr int kMelody[] = {69, 72, 74, 76, 79, 81};

}  // namespace

ClipPtr CalmMusic::make(int sampleRateHz, std::string name) {
  SoundSynth s(sampleRateHz, kLengthSeconds, /*loops=*/true, 52);
  const int bars = int(kLengthSeconds / kBar);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = kChords[bar % 4];
    const double at = bar * kBar;
    // The pad swells in and overlaps the next bar so chord changes blur softly.
    for (int note : chord.pad) {
      s.tone(at, kBar + 1.2, hz(note), hz(note), 0.07f, Wave::Triangle, Env{1.2f, 0.0f, 1.6f});
      s.tone(at, kBar + 1.2, hz(note) * 1.003f, hz(note) * 1.003f, 0.05f, Wave::Sine,
             Env{1.5f, 0.0f, 1.6f});
    }
    s.tone(at, kBar - 0.2, hz(chord.bass), hz(chord.bass), 0.22f, Wave::Sine,
           Env{0.02f, 1.8f, 0.5f});
    s.tone(at + 2.0, 2.0, hz(chord.bass + 7), hz(chord.bass + 7), 0.12f, Wave::Sine,
           Env{0.02f, 1.2f, 0.4f});
    // A sparse melody on half beats; the first bar of each half always has its opening note.
    for (int step = 0; step < 8; ++step) {
      const bool opening = step == 0 && bar % 4 == 0;
      if (!opening && s.random() > 0.3f) continue;
      const int note = kMelody[int(s.random() * 6.0f) % 6];
      s.bell(at + step * 0.5, 1.6, hz(note), 0.11f, 0.55f);
    }
  }
  s.normalize(0.5f);
  return AudioClip::make(std::move(name), sampleRateHz, s.take());
}

}  // namespace platform
