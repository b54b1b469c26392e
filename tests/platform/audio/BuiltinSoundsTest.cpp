/*
 * Checks the game's generated sounds: that the expected ones are present, loud enough, of fitting
 * length, repeatable and playable through the mixer. The tests share one set of clips made at
 * 44100 Hz and pick from it by name or index. One table of names and length ranges drives both the
 * parameterized test and the check that nothing extra is in the set. Other tests cover clips whose
 * samples are made only on request.
 */
#include "SignalProbe.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/BuiltinSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>

using namespace platform;
using B = BuiltinSounds;

namespace {

// The static local makes the set on first use and keeps it until the process ends, so synthesis is
// paid for once and references into these clips outlive the call.
const std::vector<ClipPtr>& sounds() {
  static const std::vector<ClipPtr> made = BuiltinSounds::make(44100);
  return made;
}

// Gives a null pointer for an unknown name.
ClipPtr byName(std::string_view name) {
  for (const ClipPtr& c : sounds())
    if (c->name == name) return c;
  return nullptr;
}

std::string step(int variant) { return std::string(B::kStepStonePrefix) + std::to_string(variant); }

struct Expected {
  std::string name;
  double minSeconds, maxSeconds;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes of the struct.
  friend void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }
};

// Every sound the game asks for, with the length a player would expect of it.
std::vector<Expected> expected() {
  std::vector<Expected> list = {
      {std::string(B::kButtonClick), 0.02, 0.15}, {std::string(B::kKnock), 0.1, 0.5},
      {std::string(B::kDoorOpen), 0.8, 2.5},      {std::string(B::kDoorClose), 0.5, 2.0},
      {std::string(B::kDeath), 0.4, 2.0},         {std::string(B::kKeypadTone), 0.05, 0.3},
      {std::string(B::kErrorTone), 0.2, 1.0},     {std::string(B::kJump), 0.1, 0.6},
      {std::string(B::kVictory), 1.0, 5.0},       {std::string(B::kMusic), 30.0, 120.0}};
  // Variants count from 1, and raising kStoneSteps extends the table by itself.
  for (int v = 1; v <= B::kStoneSteps; ++v) list.push_back({step(v), 0.05, 0.3});
  return list;
}

class BuiltinSound : public ::testing::TestWithParam<Expected> {};

TEST_P(BuiltinSound, ExistsIsAudibleCleanAndOfFittingLength) {
  ClipPtr clip = byName(GetParam().name);
  // Has to be an ASSERT, since the lines below dereference the clip.
  ASSERT_TRUE(clip) << GetParam().name << " is missing";
  EXPECT_GE(clip->durationSeconds(), GetParam().minSeconds);
  EXPECT_LE(clip->durationSeconds(), GetParam().maxSeconds);
  float top = 0.0f;
  for (size_t i = 0; i < clip->sampleCount(); ++i) top = std::max(top, std::abs(clip->sample(i)));
  EXPECT_GT(top, 0.3f);
  EXPECT_LE(top, 1.0f) << "no clipping";
}

// The sound's name becomes the test's suffix, so it must be unique and use only characters
// GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Set, BuiltinSound, ::testing::ValuesIn(expected()),
                         [](const auto& info) { return info.param.name; });

TEST(BuiltinSounds, NamesAreUniqueAndNothingExtra) {
  std::map<std::string, int> count;
  for (const ClipPtr& c : sounds()) ++count[c->name];
  // A repeated name doesn't enlarge the map. As the parameterized test proves that each expected
  // name exists, equal sizes leave no room for an unlisted one.
  EXPECT_EQ(count.size(), expected().size());
  for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << name;
}

TEST(BuiltinSounds, AreTheSameOnEveryRun) {
  auto again = BuiltinSounds::make(44100);
  ASSERT_EQ(again.size(), sounds().size());
  for (size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(again[i]->floatSamples(), sounds()[i]->floatSamples()) << again[i]->name;
}

TEST(BuiltinSounds, OnDemandClipsTellTheirLengthFirstAndMakeTheSameSamples) {
  auto lazy = BuiltinSounds::onDemand(44100);
  ASSERT_EQ(lazy.size(), sounds().size());
  for (size_t i = 0; i < lazy.size(); ++i) {
    SCOPED_TRACE(lazy[i]->name);
    // The order of these checks matters: floatSamples() makes the samples, so everything that must
    // work without them is asked first.
    EXPECT_FALSE(lazy[i]->prepared()) << "nothing made before it is asked for";
    EXPECT_EQ(lazy[i]->name, sounds()[i]->name);
    EXPECT_EQ(lazy[i]->sampleRate(), sounds()[i]->sampleRate());
    EXPECT_EQ(lazy[i]->sampleCount(), sounds()[i]->sampleCount()) << "the length told before matches";
    EXPECT_FALSE(lazy[i]->prepared()) << "the length alone makes nothing";
    EXPECT_EQ(lazy[i]->floatSamples(), sounds()[i]->floatSamples());
    EXPECT_TRUE(lazy[i]->prepared());
  }
}

TEST(BuiltinSounds, AClipMadeOnDemandIsMadeOnceWhicheverThreadsAsk) {
  int made = 0;
  // The clip is told 3 samples but the maker returns 4, so 7.0 is dropped. NAN becomes 0, while
  // 2.0 stays as it is: cleaning doesn't clamp to 1.
  AudioClip clip("probe", 8000, 3, [&] {
    ++made;
    return std::vector<float>{0.5f, NAN, 2.0f, 7.0f};
  });
  std::vector<std::thread> askers;
  for (int i = 0; i < 4; ++i) askers.emplace_back([&] { clip.prepare(); });
  // Joining first makes it valid to read the plain int below, and keeps the captured locals alive
  // while the threads run.
  for (std::thread& t : askers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip.floatSamples(), (std::vector<float>{0.5f, 0.0f, 2.0f})) << "kept to its told length, cleaned";
}

TEST(BuiltinSounds, FootstepVariantsDiffer) {
  for (int a = 1; a <= B::kStoneSteps; ++a)
    for (int b = a + 1; b <= B::kStoneSteps; ++b)
      EXPECT_NE(byName(step(a))->floatSamples(), byName(step(b))->floatSamples()) << a << " " << b;
}

TEST(BuiltinSounds, MusicLoopsWithoutASeam) {
  // The pointer from byName is a temporary, but the shared set still owns the clip, so this
  // reference stays valid.
  const auto& s = byName(B::kMusic)->floatSamples();
  double meanStep = 0.0;
  for (size_t i = 1; i < s.size(); ++i) meanStep += std::abs(s[i] - s[i - 1]);
  meanStep /= double(s.size() - 1);
  // The jump from the last sample back to the first is no bigger than an ordinary step.
  EXPECT_LT(std::abs(s.front() - s.back()), 4.0 * meanStep);
}

TEST(BuiltinSounds, PlayThroughTheMixerAndEndOnTime) {
  AudioDevice device = AudioDevice::openLoopback(48000);
  ASSERT_EQ(device.kind(), AudioDevice::Kind::Loopback);
  for (const ClipPtr& clip : sounds()) {
    AudioPlayer player(device);
    player.setClip(clip);
    player.play();
    // Loudness is taken over at most half a second, which keeps the long music clip cheap to test.
    const double measured = std::min(clip->durationSeconds(), 0.5);
    auto out = device.render(int(measured * 48000));
    EXPECT_GT(probe::rms(out, probe::Channel::Left), 0.01) << clip->name;
    if (clip->durationSeconds() < 5.0) {
      // Renders the rest plus 0.02 s of slack. A 2 s clip gets 24000 frames above and 72960 here,
      // after which the player must have stopped.
      device.render(int((clip->durationSeconds() - measured + 0.02) * 48000));
      EXPECT_FALSE(player.isPlaying()) << clip->name;
    }
  }
}

}  // namespace
