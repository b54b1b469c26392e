/*
 * Renders short sounds with SoundSynth and measures the samples that take() returns instead of
 * comparing them with stored audio. Sign changes give a frequency, the largest magnitude gives a
 * level, and a filter tuned to one pitch gives the strength there. Each test adds tones or noise
 * to a synth of its own, may normalize it, and takes the samples last. Times are in seconds, so
 * sample positions depend on kRate.
 */
#include "platform/audio/SoundSynth.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;
using probe::kRate;

namespace {


// Samples within 1e-5 of zero are skipped and leave the last sign as it was, so silence or a
// sample lying on zero adds no crossing. A wave cycle has two sign changes, so callers halve the
// count: 440 Hz for one second gives about 880. The caller must keep `to` within the buffer.
int crossings(const std::vector<float>& s, size_t from, size_t to) {
  int count = 0, last = 0;
  for (size_t i = from; i < to; ++i) {
    const int sign = s[i] > 1e-5f ? 1 : (s[i] < -1e-5f ? -1 : 0);
    if (sign != 0) {
      if (last != 0 && sign != last) ++count;
      last = sign;
    }
  }
  return count;
}

float peakOf(const std::vector<float>& s, size_t from, size_t to) {
  float top = 0.0f;
  for (size_t i = from; i < to && i < s.size(); ++i) top = std::max(top, std::abs(s[i]));
  return top;
}

// Goertzel filter: the two-value recursion resonates at hz, and its end state gives the magnitude
// of that single frequency. Scaling by 2/N makes a steady sine of amplitude 0.5 read about 0.5.
// The max() keeps rounding from handing sqrt a negative number.
double levelAt(const std::vector<float>& s, double hz) {
  const double k = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
  double s1 = 0, s2 = 0;
  for (float x : s) {
    const double s0 = x + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / double(s.size());
}

struct WaveCase {
  const char* name;
  Wave wave;
  float hz;
  // GoogleTest finds PrintTo through the argument's type and uses it to show the parameter by
  // name.
  friend void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }
};

class SynthWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SynthWave, ToneHasTheAskedFrequency) {
  SoundSynth synth(kRate, 1.0);
  synth.tone(0.0, 1.0, GetParam().hz, GetParam().hz, 0.5f, GetParam().wave, Env{});
  auto s = synth.take();
  EXPECT_NEAR(crossings(s, 0, s.size()) / 2.0, GetParam().hz, GetParam().hz * 0.01 + 1.0);
  EXPECT_NEAR(peakOf(s, 0, s.size()), 0.5f, 0.01f);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Waves, SynthWave,
                         ::testing::Values(WaveCase{"Sine440", Wave::Sine, 440.0f},
                                           WaveCase{"Sine55", Wave::Sine, 55.0f},
                                           WaveCase{"Sine5000", Wave::Sine, 5000.0f},
                                           WaveCase{"Triangle330", Wave::Triangle, 330.0f},
                                           WaveCase{"Square150", Wave::Square, 150.0f},
                                           WaveCase{"Saw220", Wave::Saw, 220.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSynth, GlideEndsAtItsTargetFrequency) {
  SoundSynth synth(kRate, 1.0);
  synth.tone(0.0, 1.0, 200.0f, 800.0f, 0.5f, Wave::Sine, Env{});
  auto s = synth.take();
  const size_t tenth = s.size() / 10;
  // Average frequency over the first and last tenths of an exponential glide from 200 to 800.
  const double first = crossings(s, 0, tenth) / 2.0 / 0.1;
  const double last = crossings(s, s.size() - tenth, s.size()) / 2.0 / 0.1;
  // The glide follows 200 * 4^t, and its mean is the integral over the tenth divided by 0.1: about
  // 214.5 Hz at the start and 747 Hz at the end.
  EXPECT_NEAR(first, 200.0 * (std::pow(4.0, 0.1) - 1) / (0.1 * std::log(4.0)), 6.0);
  EXPECT_NEAR(last, 800.0 * (1 - std::pow(4.0, -0.1)) / (0.1 * std::log(4.0)), 12.0);
}

TEST(SoundSynth, EnvelopeRisesFallsAndReleasesToSilence) {
  SoundSynth synth(kRate, 1.0);
  synth.tone(0.0, 1.0, 1000.0f, 1000.0f, 1.0f, Wave::Sine, Env{0.1f, 0.2f, 0.1f});
  auto s = synth.take();
  // The window spans 100 samples because a single one may fall near a zero of the sine.
  auto around = [&](double t) {
    const size_t at = size_t(t * kRate);
    return peakOf(s, at - 50, at + 50);
  };
  EXPECT_LT(around(0.02), 0.25f);                      // still rising
  EXPECT_NEAR(around(0.1), 1.0f, 0.02f);               // top of the attack
  EXPECT_NEAR(around(0.3), std::exp(-1.0f), 0.02f);    // one time constant later
  EXPECT_LT(peakOf(s, s.size() - 20, s.size()), 0.01f);  // released to nothing
}

TEST(SoundSynth, LoopingTrackFoldsTheTailOntoItsStart) {
  SoundSynth looping(kRate, 1.0, true), plain(kRate, 1.0, false);
  // The tone runs from 0.8 to 1.2 s in a one-second track, so 0.2 s hangs over the end. At 44100
  // samples per second that tail would end near sample 8820 and the tone would start near 35280;
  // the windows below keep clear of both.
  for (SoundSynth* s : {&looping, &plain})
    s->tone(0.8, 0.4, 440.0f, 440.0f, 0.5f, Wave::Sine, Env{0.001f, 0.0f, 0.001f});
  auto wrapped = looping.take(), cut = plain.take();
  EXPECT_GT(peakOf(wrapped, 0, 8000), 0.45f);
  EXPECT_LT(peakOf(wrapped, 9000, 35000), 1e-6f);
  EXPECT_LT(peakOf(cut, 0, 35000), 1e-6f);
  EXPECT_GT(peakOf(cut, 36000, 44100), 0.45f);
}

TEST(SoundSynth, NoiseStaysInItsBand) {
  SoundSynth synth(kRate, 1.0);
  synth.noise(0.0, 1.0, 1.0f, Env{}, 800.0f, 1600.0f);
  auto s = synth.take();
  const double inside = levelAt(s, 1100.0);
  EXPECT_GT(inside, 4.0 * levelAt(s, 60.0));
  EXPECT_GT(inside, 4.0 * levelAt(s, 15000.0));
}

TEST(SoundSynth, SameSeedSameSoundOtherSeedOtherSound) {
  auto make = [](uint32_t seed) {
    SoundSynth s(kRate, 0.1, false, seed);
    s.noise(0.0, 0.1, 1.0f, Env{}, 100.0f, 8000.0f);
    return s.take();
  };
  EXPECT_EQ(make(3), make(3));
  EXPECT_NE(make(3), make(4));
}

TEST(SoundSynth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
  SoundSynth loud(kRate, 0.1), quiet(kRate, 0.1);
  loud.tone(0.0, 0.1, 300.0f, 300.0f, 3.0f, Wave::Square, Env{});
  loud.normalize(0.8f);
  quiet.normalize(0.8f);
  auto l = loud.take(), q = quiet.take();
  EXPECT_FLOAT_EQ(peakOf(l, 0, l.size()), 0.8f);
  EXPECT_EQ(peakOf(q, 0, q.size()), 0.0f);
}

}  // namespace
