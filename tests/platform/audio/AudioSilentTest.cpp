// A run with no audio device: sounds still start, play for their length in game time and end.

#include "SignalProbe.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace platform;

namespace {

constexpr float kUpdateStep = 1.0f / 60.0f;

// Opens the silent device with the log quiet and empty, so its one line can be checked.
AudioDevice quietNoneWithFreshLog() {
  // The order matters: opening the device writes the log line that is checked, so the echo must be
  // off and old lines cleared before it.
  setLogEcho(false);
  clearRecentLog();
  return AudioDevice::openNone();
}

class Silent : public ::testing::Test {
 protected:
  // Undoes the setLogEcho(false) made while the fixture was built, so tests that run later get
  // their log output back.
  void TearDown() override { setLogEcho(true); }

  // Steps frames until the predicate holds or the limit passes; returns the game time taken.
  double stepUntil(const std::function<bool()>& done, double limitSeconds = 10.0) {
    // The condition is checked before each step, so the result is 0 if it already holds and
    // otherwise a whole number of frames. A predicate that stays false turns this into a fixed
    // wait: a limit of 0.1 takes six steps. The limit also keeps a sound that never ends from
    // hanging the test.
    double t = 0.0;
    while (!done() && t < limitSeconds) {
      device.update(kUpdateStep);
      t += kUpdateStep;
    }
    return t;
  }

  AudioDevice device = quietNoneWithFreshLog();
};

TEST_F(Silent, NoDeviceSaysSoOnceAndHasNoOutput) {
  EXPECT_EQ(device.kind(), AudioDevice::Kind::None);
  EXPECT_FALSE(device.hasOutput());
  EXPECT_EQ(device.sampleRate(), 0);
  EXPECT_TRUE(device.render(100).empty());
  // Asserted rather than expected, and exactly one: a repeated message would fail just as a
  // missing one does.
  ASSERT_EQ(recentLogLines().size(), 1u);
  EXPECT_TRUE(logContains("running silent"));
}

class SilentPitch : public Silent, public ::testing::WithParamInterface<float> {};

TEST_P(SilentPitch, ClipPlaysForItsLengthOverPitchInGameTime) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0));
  player.setPitch(GetParam());
  player.play();
  EXPECT_TRUE(player.isPlaying());
  const double played = stepUntil([&] { return !player.isPlaying(); });
  // An end is noticed only on a frame boundary, so the result may be off by one step; the extra 1
  // % absorbs rounding. At pitch 0.5 the 1 s clip should take 2 s.
  EXPECT_NEAR(played, 1.0 / GetParam(), kUpdateStep * 1.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, SilentPitch, ::testing::Values(0.5f, 1.0f, 2.0f));

TEST_F(Silent, OneShotsOverlapTheClipAndEndOnTheirOwn) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5));
  player.play();
  // The one-shots start 0.1 s into the 0.5 s clip. They end at 0.3 and 0.4 s, which leaves the
  // clip 0.1 s to play alone.
  stepUntil([] { return false; }, 0.1);
  player.playOneShot(probe::sine(900.0f, 0.2));
  player.playOneShot(probe::sine(900.0f, 0.3));
  EXPECT_EQ(player.activeVoices(), 3);
  const double firstEnds = stepUntil([&] { return player.activeVoices() < 3; });
  EXPECT_NEAR(firstEnds, 0.2, kUpdateStep * 1.01);
  const double secondEnds = stepUntil([&] { return player.activeVoices() < 2; });
  // stepUntil counts from zero on each call, so the second shot's length is the sum of both waits.
  EXPECT_NEAR(firstEnds + secondEnds, 0.3, kUpdateStep * 1.01);
  EXPECT_TRUE(player.isPlaying()) << "the clip has 0.1 s left";
  stepUntil([&] { return !player.isPlaying(); });
  EXPECT_EQ(player.activeVoices(), 0);
}

TEST_F(Silent, LoopPlaysUntilStoppedOrTurnedOff) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.25));
  player.setLoop(true);
  player.play();
  // 2 s is eight times the clip's length, so only looping can keep it playing.
  stepUntil([] { return false; }, 2.0);
  EXPECT_TRUE(player.isPlaying());
  player.setLoop(false);
  const double rest = stepUntil([&] { return !player.isPlaying(); });
  // Only an upper bound is checked, because where in a pass the loop stands at this moment depends
  // on how the frame steps add up.
  EXPECT_LE(rest, 0.25 + kUpdateStep) << "the pass under way finishes";

  player.setLoop(true);
  player.play();
  stepUntil([] { return false; }, 1.0);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(Silent, PlayRestartsAndAnotherClipStopsTheOld) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5));
  player.play();
  stepUntil([] { return false; }, 0.4);
  player.play();
  // Measured from the second play, the full 0.5 s must pass; without a restart only about 0.1 s
  // would be left.
  EXPECT_NEAR(stepUntil([&] { return !player.isPlaying(); }), 0.5, kUpdateStep * 1.01);

  player.play();
  // The tone and length are the same as before, so it is being a different clip, not sounding
  // different, that must stop playback.
  player.setClip(probe::sine(440.0f, 0.5, 0.5f, 44100, "other"));
  EXPECT_FALSE(player.isPlaying());
}

// All four ways of silencing are on at once, and the clip must still take its normal 0.5 s.
TEST_F(Silent, SilencedSourcesStillPlay) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5));
  player.setVolume(0.0f);
  player.setMute(true);
  device.setMasterVolume(0.0f);
  device.setFocusMuted(true);
  player.play();
  EXPECT_NEAR(stepUntil([&] { return !player.isPlaying(); }), 0.5, kUpdateStep * 1.01);
}

TEST_F(Silent, MissingClipPlaysNothingAndOneShotSaysSo) {
  AudioPlayer player(device);
  player.play();
  EXPECT_FALSE(player.isPlaying());
  // Cleared here so that the message checked below can only come from the one-shot with no clip.
  clearRecentLog();
  player.playOneShot(nullptr);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(logContains("without a clip"));
  // A clip object with no samples is a separate case from a null pointer and must not leave a
  // voice behind.
  player.playOneShot(std::make_shared<AudioClip>("empty", 44100, std::vector<float>{}));
  EXPECT_FALSE(player.isPlaying()) << "an empty clip has nothing to play";
}

TEST_F(Silent, DetachedSourceKeepsSettingsAndPlaysNothing) {
  AudioPlayer player;
  player.setClip(probe::sine(440.0f, 0.5));
  player.setVolume(0.4f);
  // With no device, play starts nothing, but the clip and volume are kept. After attach a new play
  // is enough to start the sound.
  player.play();
  EXPECT_FALSE(player.attached());
  EXPECT_FALSE(player.isPlaying());
  player.attach(device);
  EXPECT_FLOAT_EQ(player.volume(), 0.4f);
  player.play();
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(Silent, BadFrameTimesNeitherRewindNorEnd) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5));
  player.play();
  device.update(std::nanf(""));
  device.update(-5.0f);
  device.update(INFINITY);
  EXPECT_TRUE(player.isPlaying()) << "an infinite step is refused like a NaN one";
  // The full 0.5 s must still be left. A step taken backwards would make the wait longer, and one
  // taken forwards would make it shorter.
  EXPECT_NEAR(stepUntil([&] { return !player.isPlaying(); }), 0.5, kUpdateStep * 1.01);
}

// Each case applies set, then compares what read returns with expected, so a clamped value and a
// kept one are checked in the same way.
struct BadValue {
  const char* name;
  std::function<void(AudioDevice&, AudioPlayer&)> set;
  std::function<float(const AudioDevice&, const AudioPlayer&)> read;
  float expected;
  friend void PrintTo(const BadValue& v, std::ostream* os) { *os << v.name; }
};

class SilentBadValue : public Silent, public ::testing::WithParamInterface<BadValue> {};

TEST_P(SilentBadValue, IsClampedOrIgnored) {
  AudioPlayer player(device);
  // Known starting values that differ from the limits, so a setter that keeps the old value can be
  // told from one that clamps.
  player.setVolume(0.7f);
  player.setPitch(1.5f);
  player.setSpatialBlend(0.3f);
  device.setMasterVolume(0.6f);
  GetParam().set(device, player);
  EXPECT_FLOAT_EQ(GetParam().read(device, player), GetParam().expected);
}

// At namespace scope, so the lambdas in the table can use it without a capture.
const float kNaN = std::nanf("");

// NaN isn't handled the same everywhere: the player's volume keeps its earlier 0.7, while the
// master volume becomes 1.0 and not the 0.6 set before. Pitch is held between 0.01 and 10, so zero
// and negative values give 0.01.
INSTANTIATE_TEST_SUITE_P(
    Values, SilentBadValue,
    ::testing::Values(
        BadValue{"VolumeAboveOne", [](auto&, auto& p) { p.setVolume(4.0f); },
                 [](auto&, auto& p) { return p.volume(); }, 1.0f},
        BadValue{"VolumeNaNKeepsOld", [](auto&, auto& p) { p.setVolume(kNaN); },
                 [](auto&, auto& p) { return p.volume(); }, 0.7f},
        BadValue{"PitchZero", [](auto&, auto& p) { p.setPitch(0.0f); },
                 [](auto&, auto& p) { return p.pitch(); }, 0.01f},
        BadValue{"PitchNegative", [](auto&, auto& p) { p.setPitch(-2.0f); },
                 [](auto&, auto& p) { return p.pitch(); }, 0.01f},
        BadValue{"PitchHuge", [](auto&, auto& p) { p.setPitch(1e9f); },
                 [](auto&, auto& p) { return p.pitch(); }, 10.0f},
        BadValue{"BlendAboveOne", [](auto&, auto& p) { p.setSpatialBlend(2.0f); },
                 [](auto&, auto& p) { return p.spatialBlend(); }, 1.0f},
        BadValue{"PositionInfinite", [](auto&, auto& p) { p.setPosition({INFINITY, 0, 0}); },
                 [](auto&, auto& p) { return p.position().x; }, 0.0f},
        BadValue{"MasterNegative", [](auto& d, auto&) { d.setMasterVolume(-1.0f); },
                 [](auto& d, auto&) { return d.masterVolume(); }, 0.0f},
        BadValue{"MasterNaN", [](auto& d, auto&) { d.setMasterVolume(kNaN); },
                 [](auto& d, auto&) { return d.masterVolume(); }, 1.0f},
        BadValue{"ListenerNaNIgnored",
                 [](auto& d, auto&) {
                   // A valid pose goes in first. Reading y as 2 afterwards shows that the whole
                   // second pose was refused, since its own y is 0.
                   d.setListener({1, 2, 3}, glm::quat(1, 0, 0, 0));
                   d.setListener({kNaN, 0, 0}, glm::quat(1, 0, 0, 0));
                 },
                 [](auto& d, auto&) { return d.listenerPosition().y; }, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Silent, SourceMovedBetweenDevicesPlaysOnTheNewOne) {
  AudioDevice other = AudioDevice::openNone();
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5));
  player.play();
  player.attach(other);
  EXPECT_FALSE(player.isPlaying()) << "moving stops what played on the old device";
  player.play();
  // 1 s is twice the clip's length, so the clip would end here if the player still followed the
  // old device.
  device.update(1.0f);
  EXPECT_TRUE(player.isPlaying()) << "the old device's time no longer applies";
  other.update(1.0f);
  EXPECT_FALSE(player.isPlaying());
}

// OpenAL's null backend stands in for a sound card: the default path (device, context,
// real-time mixing) must work on it. A fresh process, so the library starts with that backend.
TEST(NullBackend, DefaultDeviceOpensAndPlays) {
  // This style runs the test program again for the child, so it doesn't inherit an audio library
  // that earlier tests have already started.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The checks are gathered into one flag because the parent sees only the exit code. The sounds
  // last 5 s so that real-time mixing can't finish them before the voices are counted. The
  // expected count is 2: the half-blended clip counts once, plus the one-shot.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "null", 1);
        setLogEcho(false);
        AudioDevice device = AudioDevice::openDefault();
        AudioPlayer player(device);
        player.setClip(probe::sine(440.0f, 5.0));
        player.setSpatialBlend(0.5f);
        player.play();
        player.playOneShot(probe::sine(660.0f, 5.0));
        const int voices = player.activeVoices();
        player.stop();
        const bool ok = device.kind() == AudioDevice::Kind::Default && device.sampleRate() > 0 &&
                        device.render(10).empty() && voices == 2 && !player.isPlaying();
        if (!ok) fprintf(stderr, "kind %d, %d voices\n", int(device.kind()), voices);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The default device failing to open (no sound card) must leave a silent, working device.
// Runs in a fresh process so the audio library first starts with no usable backend.
TEST(NoSoundCard, DefaultDeviceFallsBackToSilent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The playing state is read before the update because the 0.6 s step takes the 0.5 s clip past
  // its end. The child succeeds only if the clip played first, ended afterwards and the fallback
  // logged a single line.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        setLogEcho(false);
        clearRecentLog();
        AudioDevice device = AudioDevice::openDefault();
        AudioPlayer player(device);
        player.setClip(probe::sine(440.0f, 0.5));
        player.play();
        bool playing = player.isPlaying();
        device.update(0.6f);
        const bool ok = device.kind() == AudioDevice::Kind::None && recentLogLines().size() == 1 &&
                        logContains("running silent") && playing && !player.isPlaying();
        if (!ok) fprintf(stderr, "kind %d, %zu log lines\n", int(device.kind()), recentLogLines().size());
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
