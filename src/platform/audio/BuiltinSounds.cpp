/*
 * Builds each sound effect by layering short tones and noise bursts on a synthesiser track, then
 * scaling the sum to a common peak. The builders are used in two ways: make() runs them at once,
 * while onDemand() wraps them in clips that know their length beforehand and run the builder
 * later. Both rely on the shared length constants and on fixed random seeds, which is why their
 * samples agree. Noise layers draw from the track's single random stream, so reordering them
 * changes the sound.
 */
#include "platform/audio/BuiltinSounds.h"

#include "platform/audio/CalmMusic.h"
#include "platform/audio/SoundSynth.h"

#include <functional>
#include <string>

namespace platform {
namespace {

using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;

// Because finish() scales the loudest sample to this value, the amplitudes inside a recipe set
// only the balance between its layers. The music does not pass through finish() and has its own
// peak.
constexpr float kEffectPeak = 0.8f;

// Clip lengths: the synthesiser's and what a clip says before it is made.
constexpr double kClickSeconds = 0.06;
constexpr double kKnockSeconds = 0.3;
// Must cover the last layer, since a track that does not loop drops samples past its end: the
// creak starts at 0.08 and lasts 1.35, ending at 1.43.
constexpr double kDoorOpenSeconds = 1.5;
constexpr double kDoorCloseSeconds = 1.1;
constexpr double kDeathSeconds = 1.0;
constexpr double kKeypadToneSeconds = 0.15;
constexpr double kErrorToneSeconds = 0.45;
constexpr double kStepSeconds = 0.16;
constexpr double kJumpSeconds = 0.3;
constexpr double kVictorySeconds = 2.6;

// Normalising has to come before take(), which hands the samples to the clip. A silent track is
// left as it is.
ClipPtr finish(SoundSynth& synth, std::string_view name) {
  synth.normalize(kEffectPeak);
  return AudioClip::make(std::string(name), synth.sampleRate(), synth.take());
}

// A wooden thud: a falling low sine, a short burst of body noise and a hollow resonance.
void thud(SoundSynth& s, double at, float weight) {
  // The pitch glides by a constant ratio per sample, so it falls evenly in musical terms. The
  // weight multiplies all three layers alike and matters only beside other sounds: knock() has
  // nothing else on its track, so there normalising cancels it.
  s.tone(at, 0.25, 170.0f, 75.0f, 0.9f * weight, Wave::Sine, Env{0.001f, 0.05f, 0.05f});
  s.noise(at, 0.06, 0.5f * weight, Env{0.0005f, 0.012f, 0.02f}, 150.0f, 2200.0f);
  s.tone(at, 0.12, 410.0f, 390.0f, 0.25f * weight, Wave::Triangle, Env{0.001f, 0.02f, 0.03f});
}

// A metal latch: a bright tick.
void latch(SoundSynth& s, double at, float weight) {
  s.noise(at, 0.02, 0.6f * weight, Env{0.0003f, 0.003f, 0.005f}, 2000.0f, 9000.0f);
  s.tone(at, 0.03, 1800.0f, 1700.0f, 0.3f * weight, Wave::Sine, Env{0.0003f, 0.006f, 0.01f});
}

// Hinge creak: a buzzy tone whose pitch wanders, over a little hiss.
void creak(SoundSynth& s, double at, double length, float fromHz, float toHz) {
  // A decay of 0 means no fall after the attack, so the level holds until the release. The last
  // two arguments swing the pitch 6.5 times a second by up to 12 percent.
  s.tone(at, length, fromHz, toHz, 0.22f, Wave::Saw, Env{0.08f, 0.0f, 0.25f}, 6.5f, 0.12f);
  // The factors sit just off 2, so this voice never locks to an exact octave throughout: for 95 to
  // 150 Hz it runs from 191.9 to 297 Hz. Its different wobble rate also keeps the two voices from
  // moving together.
  s.tone(at, length, fromHz * 2.02f, toHz * 1.98f, 0.08f, Wave::Saw, Env{0.1f, 0.0f, 0.25f},
         4.3f, 0.08f);
  s.noise(at, length, 0.06f, Env{0.15f, 0.0f, 0.3f}, 400.0f, 3500.0f);
}

}  // namespace

ClipPtr BuiltinSounds::buttonClick(int rate) {
  SoundSynth s(rate, kClickSeconds);
  s.noise(0.0, 0.012, 0.6f, Env{0.0003f, 0.003f, 0.004f}, 1500.0f, 9000.0f);
  s.tone(0.0, 0.04, 2300.0f, 2100.0f, 0.5f, Wave::Sine, Env{0.0003f, 0.006f, 0.01f});
  s.tone(0.0, 0.05, 600.0f, 500.0f, 0.2f, Wave::Triangle, Env{0.0005f, 0.01f, 0.01f});
  return finish(s, kButtonClick);
}

ClipPtr BuiltinSounds::knock(int rate) {
  SoundSynth s(rate, kKnockSeconds);
  thud(s, 0.0, 1.0f);
  return finish(s, kKnock);
}

ClipPtr BuiltinSounds::doorOpen(int rate) {
  SoundSynth s(rate, kDoorOpenSeconds, false, 11);
  latch(s, 0.0, 1.0f);
  creak(s, 0.08, 1.35, 95.0f, 150.0f);
  return finish(s, kDoorOpen);
}

ClipPtr BuiltinSounds::doorClose(int rate) {
  SoundSynth s(rate, kDoorCloseSeconds, false, 12);
  // The creak ends at 0.55, exactly when the thud lands, and the latch follows 0.05 seconds later.
  creak(s, 0.0, 0.55, 140.0f, 100.0f);
  thud(s, 0.55, 1.2f);
  latch(s, 0.6, 0.8f);
  return finish(s, kDoorClose);
}

ClipPtr BuiltinSounds::death(int rate) {
  SoundSynth s(rate, kDeathSeconds);
  // Both voices slide down about two octaves with the same vibrato rate and depth, so they wobble
  // in step and keep their interval.
  s.tone(0.0, 0.95, 440.0f, 110.0f, 0.3f, Wave::Square, Env{0.005f, 0.0f, 0.25f}, 9.0f, 0.05f);
  s.tone(0.0, 0.95, 330.0f, 82.0f, 0.3f, Wave::Triangle, Env{0.005f, 0.0f, 0.25f}, 9.0f, 0.05f);
  s.noise(0.0, 0.2, 0.15f, Env{0.001f, 0.05f, 0.05f}, 100.0f, 1200.0f);
  return finish(s, kDeath);
}

ClipPtr BuiltinSounds::keypadTone(int rate) {
  // Two sines at once, as phone keys sound.
  SoundSynth s(rate, kKeypadToneSeconds);
  s.tone(0.0, 0.15, 1209.0f, 1209.0f, 0.35f, Wave::Sine, Env{0.003f, 0.0f, 0.02f});
  s.tone(0.0, 0.15, 770.0f, 770.0f, 0.35f, Wave::Sine, Env{0.003f, 0.0f, 0.02f});
  return finish(s, kKeypadTone);
}

ClipPtr BuiltinSounds::errorTone(int rate) {
  // Two low buzzes; the slight detune makes them rough.
  SoundSynth s(rate, kErrorToneSeconds);
  // Each buzz lasts 0.18 seconds, leaving 0.07 seconds of silence before the second, which ends at
  // 0.43, inside the 0.45 second track. The 150 and 156 Hz voices beat about six times a second.
  for (double at : {0.0, 0.25}) {
    s.tone(at, 0.18, 150.0f, 150.0f, 0.25f, Wave::Square, Env{0.004f, 0.0f, 0.02f});
    s.tone(at, 0.18, 156.0f, 156.0f, 0.2f, Wave::Saw, Env{0.004f, 0.0f, 0.02f});
  }
  return finish(s, kErrorTone);
}

ClipPtr BuiltinSounds::stepStone(int rate, int variant) {
  // Each variant draws its own colour and timing so repeated steps do not sound identical.
  SoundSynth s(rate, kStepSeconds, false, uint32_t(1000 + variant * 7919));
  // The seed depends only on the variant, so variant 1 always starts from 8919. These draws share
  // the stream with the noise below; adding or moving one alters everything after it. Brightness
  // lands between about 1800 and 3600 Hz.
  const float bright = 1800.0f + 1800.0f * s.random();
  const float decay = 0.02f + 0.02f * s.random();
  s.noise(0.0, 0.12, 0.7f, Env{0.0008f, decay, 0.03f}, 180.0f + 120.0f * s.random(), bright);
  s.tone(0.0, 0.1, 120.0f + 30.0f * s.random(), 55.0f, 0.45f, Wave::Sine, Env{0.001f, 0.03f, 0.03f});
  // The second, quieter contact starts 0.03 to 0.06 seconds in and so ends by about 0.11, well
  // within the 0.16 second track.
  const double toe = 0.03 + 0.03 * s.random();
  s.noise(toe, 0.05, 0.25f, Env{0.0005f, 0.01f, 0.02f}, 600.0f, bright * 1.5f);
  return finish(s, std::string(kStepStonePrefix) + std::to_string(variant));
}

ClipPtr BuiltinSounds::jump(int rate) {
  SoundSynth s(rate, kJumpSeconds, false, 21);
  s.noise(0.0, 0.28, 0.35f, Env{0.05f, 0.0f, 0.15f}, 400.0f, 2500.0f);
  // The tone climbs one octave while the noise swells in slowly; the short falling tone below
  // marks the push-off.
  s.tone(0.0, 0.18, 280.0f, 560.0f, 0.25f, Wave::Sine, Env{0.005f, 0.08f, 0.05f});
  s.tone(0.0, 0.08, 110.0f, 70.0f, 0.3f, Wave::Sine, Env{0.001f, 0.02f, 0.02f});
  return finish(s, kJump);
}

ClipPtr BuiltinSounds::victory(int rate) {
  // A rising C major arpeggio, then the chord rings out.
  SoundSynth s(rate, kVictorySeconds);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // Strikes fall at 0, 0.15, 0.3 and 0.45 seconds and ring for 0.6, so the last ones still sound
  // when the chord enters at 0.7.
  for (int i = 0; i < 4; ++i) s.bell(0.15 * i, 0.6, notes[i], 0.35f, 0.25f);
  for (float hz : notes) s.bell(0.7, 1.9, hz, 0.25f, 0.7f);
  // The bass lies two octaves under the lowest bell. Like the chord it ends at 0.7 + 1.9 = 2.6
  // seconds, the full clip length, so lengthening either needs a longer track.
  s.tone(0.7, 1.9, 130.81f, 130.81f, 0.25f, Wave::Triangle, Env{0.01f, 0.8f, 0.3f});
  return finish(s, kVictory);
}

std::vector<ClipPtr> BuiltinSounds::onDemand(int rate) {
  std::vector<ClipPtr> clips;
  // Captures the list by reference, which works because it is called only within this function.
  // The stored builders outlive the call and therefore capture the rate and variant by value.
  auto later = [&](std::string name, int clipRate, double seconds, std::function<ClipPtr()> make) {
    // The sample count comes from the same function that sizes the synthesiser's track, so the
    // length announced equals the length built: 1.5 seconds at 44100 Hz gives 66150. The seconds
    // passed in must be the constant the builder uses.
    clips.push_back(std::make_shared<AudioClip>(std::move(name), clipRate, SoundSynth::samplesFor(clipRate, seconds),
                                                [make] { return make()->floatSamples(); }));
  };
  later(std::string(kButtonClick), rate, kClickSeconds, [rate] { return buttonClick(rate); });
  later(std::string(kKnock), rate, kKnockSeconds, [rate] { return knock(rate); });
  later(std::string(kDoorOpen), rate, kDoorOpenSeconds, [rate] { return doorOpen(rate); });
  later(std::string(kDoorClose), rate, kDoorCloseSeconds, [rate] { return doorClose(rate); });
  later(std::string(kDeath), rate, kDeathSeconds, [rate] { return death(rate); });
  later(std::string(kKeypadTone), rate, kKeypadToneSeconds, [rate] { return keypadTone(rate); });
  later(std::string(kErrorTone), rate, kErrorToneSeconds, [rate] { return errorTone(rate); });
  later(std::string(kJump), rate, kJumpSeconds, [rate] { return jump(rate); });
  later(std::string(kVictory), rate, kVictorySeconds, [rate] { return victory(rate); });
  for (int v = 1; v <= kStoneSteps; ++v)
    later(std::string(kStepStonePrefix) + std::to_string(v), rate, kStepSeconds, [rate, v] { return stepStone(rate, v); });
  // Both places need the same halved rate, or the announced length would not match the samples.
  // The division is integral: 44100 becomes 22050.
  later(std::string(kMusic), rate / 2, CalmMusic::kLengthSeconds,
        [rate] { return CalmMusic::make(rate / 2, std::string(kMusic)); });
  return clips;
}

// Lists the same clips in the same order as onDemand(); a new sound has to be added to both.
std::vector<ClipPtr> BuiltinSounds::make(int rate) {
  std::vector<ClipPtr> clips = {buttonClick(rate), knock(rate),      doorOpen(rate),
                                doorClose(rate),   death(rate),      keypadTone(rate),
                                errorTone(rate),   jump(rate),       victory(rate)};
  for (int v = 1; v <= kStoneSteps; ++v) clips.push_back(stepStone(rate, v));
  clips.push_back(CalmMusic::make(rate / 2, std::string(kMusic)));
  return clips;
}

}  // namespace platform
