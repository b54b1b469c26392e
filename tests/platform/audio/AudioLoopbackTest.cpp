// What sources actually sound like, rendered through OpenAL's loopback device and measured.

#include "SignalProbe.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/log/Log.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using probe::Channel;
using probe::kRate;

namespace {


// Each test drives an AudioPlayer on a loopback AudioDevice, pulls the mixed output as stereo
// floats and measures it with the probe functions. Output time moves only when render is called,
// so a test decides exactly which part of a clip it looks at. Tests that wait for one-shots to
// finish also pass the rendered time to device.update before they count voices. The fixture opens
// a fresh device for each test, and the parameterised fixtures derived from it run tables of
// cases. Many checks compare two levels measured the same way, so fixed gains in the mixing path
// cancel out.
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// GoogleTest builds a new fixture object for each test, so master volume, focus mute and listener
// pose set by one case can't reach the next. The device is a member and the players are locals of
// the test body, so a player is normally destroyed before its device.
class Loopback : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so nothing is measured on a device of the wrong
  // kind.
  void SetUp() override { ASSERT_EQ(device.kind(), AudioDevice::Kind::Loopback); }

  // The product is truncated to whole frames: 0.2 s asks for 8820 frames, which the probe
  // functions read as two floats each.
  std::vector<float> render(double seconds) { return device.render(int(seconds * kRate)); }

  // Renders a settling stretch first (gain ramps), then the part that is measured.
  std::vector<float> settled(double seconds) {
    // The discarded 0.05 s still uses up the clip, so settled(0.5) advances a source by 0.55 s.
    // Tests that reckon how much of a clip is left must count it.
    render(0.05);
    return render(seconds);
  }

  AudioDevice device = AudioDevice::openLoopback(kRate);
};

// The three sounds have different frequencies, so toneLevel can pick each one out of the mix and
// show which are still sounding.
TEST_F(Loopback, OneShotIsHeardOverAPlayingClipAndEndsOnItsOwn) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.25f));
  player.setLoop(true);
  player.play();
  auto before = settled(0.2);
  EXPECT_GT(probe::toneLevel(before, Channel::Left, 440, kRate), 0.1);
  EXPECT_LT(probe::toneLevel(before, Channel::Left, 1000, kRate), 0.01);

  player.playOneShot(probe::sine(1000.0f, 0.3, 0.25f, kRate, "beep"));
  player.playOneShot(probe::sine(1500.0f, 0.3, 0.25f, kRate, "beep2"));
  // The looping clip counts as one voice and each one-shot as another.
  EXPECT_EQ(player.activeVoices(), 3);
  auto during = render(0.2);
  EXPECT_GT(probe::toneLevel(during, Channel::Left, 440, kRate), 0.1) << "the clip must go on";
  EXPECT_GT(probe::toneLevel(during, Channel::Left, 1000, kRate), 0.1);
  EXPECT_GT(probe::toneLevel(during, Channel::Left, 1500, kRate), 0.1);

  // With the 0.2 s rendered above this makes 0.4 s, past the 0.3 s length of both one-shots.
  render(0.2);
  // The step equals the time rendered since the one-shots began; the voice count is read only
  // after it.
  device.update(0.4f);
  EXPECT_EQ(player.activeVoices(), 1);
  EXPECT_TRUE(player.isPlaying());
  auto after = render(0.2);
  EXPECT_GT(probe::toneLevel(after, Channel::Left, 440, kRate), 0.1);
  EXPECT_LT(probe::toneLevel(after, Channel::Left, 1000, kRate), 0.01);
}

// The first shot runs from 0 to 0.4 s and the second from 0.25 to 0.65 s. A restart would show one
// voice at 0.25 s instead of two.
TEST_F(Loopback, OneShotsOfTheSameClipOverlapRatherThanRestart) {
  AudioPlayer player(device);
  auto clip = probe::sine(500.0f, 0.4, 0.2f);
  player.playOneShot(clip);
  render(0.25);
  player.playOneShot(clip);
  EXPECT_EQ(player.activeVoices(), 2);
  render(0.2);  // the first has ended, the second is half way
  // No update has run yet, so this step covers both renders, 0.25 + 0.2 s.
  device.update(0.45f);
  EXPECT_EQ(player.activeVoices(), 1);
  render(0.25);
  device.update(0.25f);
  EXPECT_FALSE(player.isPlaying());
}

// The name doubles as the test's suffix, so it must be unique in its table and hold only
// characters GoogleTest accepts. PrintTo makes a failure show that name instead of the raw bytes
// of the struct.
struct SilenceCase {
  const char* name;
  std::function<void(AudioDevice&, AudioPlayer&)> setup;
  bool heard;
  friend void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }
};

class LoopbackSilence : public Loopback, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(LoopbackSilence, OnlyAnAudibleSetupMakesSound) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  // The setup runs after the clip is set and before anything plays, so these cases cover gains
  // that are in place when a source starts. A change during playback is tested separately below.
  GetParam().setup(device, player);
  player.play();
  // The one-shot checks that the same setting governs one-shots as well as the main clip.
  player.playOneShot(probe::sine(700.0f, 1.0, 0.5f));
  auto out = settled(0.3);
  // The audible case needs only a fair average level in one channel. The silent case looks at the
  // largest sample of both channels, so even a single click after the settling stretch fails it.
  if (GetParam().heard)
    EXPECT_GT(probe::rms(out, Channel::Left), 0.1);
  else
    EXPECT_LT(probe::peak(out), 1e-4);
  // Only 0.35 s of the 1 s sounds has been rendered, so a player that reports it has stopped would
  // have skipped playback because it was silent.
  EXPECT_TRUE(player.isPlaying()) << "silenced sources still play";
}

// NegativeVolume must come out as silence: a gain of -3 taken literally would be a loud, inverted
// signal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackSilence,
    ::testing::Values(
        SilenceCase{"Audible", [](AudioDevice&, AudioPlayer&) {}, true},
        SilenceCase{"VolumeZero", [](AudioDevice&, AudioPlayer& p) { p.setVolume(0.0f); }, false},
        SilenceCase{"NegativeVolume", [](AudioDevice&, AudioPlayer& p) { p.setVolume(-3.0f); },
                    false},
        SilenceCase{"Muted", [](AudioDevice&, AudioPlayer& p) { p.setMute(true); }, false},
        SilenceCase{"MasterZero", [](AudioDevice& d, AudioPlayer&) { d.setMasterVolume(0.0f); },
                    false},
        SilenceCase{"FocusLost", [](AudioDevice& d, AudioPlayer&) { d.setFocusMuted(true); },
                    false},
        SilenceCase{"FocusBack",
                    [](AudioDevice& d, AudioPlayer&) {
                      // Losing focus and getting it back must restore the sound without any call
                      // on the player.
                      d.setFocusMuted(true);
                      d.setFocusMuted(false);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two measurements use 0.4 s of a 1 s clip, so the silence can't come from the clip running
// out.
TEST_F(Loopback, VolumeZeroSilencesAClipAlreadyPlaying) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.play();
  EXPECT_GT(probe::rms(settled(0.1), Channel::Left), 0.1);
  player.setVolume(0.0f);
  EXPECT_LT(probe::peak(settled(0.2)), 1e-4);
}

struct GainCase {
  const char* name;
  float volume;
  float master;
  double expected;  // level relative to volume 1, master 1
  friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class LoopbackGain : public Loopback, public ::testing::WithParamInterface<GainCase> {};

TEST_P(LoopbackGain, LevelIsVolumeTimesMaster) {
  // Each call builds its own player, which is destroyed on return and so adds nothing to the next
  // measurement. The master volume belongs to the device and would carry over, which is why every
  // call sets it.
  auto level = [&](float volume, float master) {
    device.setMasterVolume(master);
    AudioPlayer player(device);
    player.setClip(probe::sine(440.0f, 1.0, 0.5f));
    player.setVolume(volume);
    player.play();
    return probe::rms(settled(0.3), Channel::Left);
  };
  const double full = level(1.0f, 1.0f);
  // Guards the division below: with a silent reference the ratio would mean nothing.
  ASSERT_GT(full, 0.1);
  const double ratio = level(GetParam().volume, GetParam().master) / full;
  EXPECT_NEAR(ratio, GetParam().expected, 0.02);
}

// BothHalf gives 0.5 * 0.5 = 0.25. In the capped cases a master of 2 or a volume of 3 must measure
// the same as 1, so the ratio stays 1.0.
INSTANTIATE_TEST_SUITE_P(Cases, LoopbackGain,
                         ::testing::Values(GainCase{"MasterHalf", 1.0f, 0.5f, 0.5},
                                           GainCase{"MasterQuarter", 1.0f, 0.25f, 0.25},
                                           GainCase{"VolumeHalf", 0.5f, 1.0f, 0.5},
                                           GainCase{"BothHalf", 0.5f, 0.5f, 0.25},
                                           GainCase{"MasterAboveOneIsCapped", 1.0f, 2.0f, 1.0},
                                           GainCase{"VolumeAboveOneIsCapped", 3.0f, 1.0f, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player isn't touched after play, so the drop to half must come from the device applying its
// master volume to sources already running. The settling stretch keeps the change itself out of
// the second measurement.
TEST_F(Loopback, MasterVolumeChangesWhatAlreadyPlays) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 2.0, 0.5f));
  player.play();
  const double full = probe::rms(settled(0.2), Channel::Left);
  device.setMasterVolume(0.5f);
  EXPECT_NEAR(probe::rms(settled(0.2), Channel::Left) / full, 0.5, 0.02);
}

class LoopbackPitch : public Loopback, public ::testing::WithParamInterface<float> {};

TEST_P(LoopbackPitch, PitchScalesFrequencyAndShortensTheClip) {
  const float pitch = GetParam();
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 2.0, 0.5f));
  player.setPitch(pitch);
  player.play();
  auto out = settled(0.5);
  // A sine has two zero crossings per period.
  const double hz = probe::zeroCrossings(out, Channel::Left) / 2.0 / 0.5;
  // The tolerance is 2 % of the pitch. At pitch 2 the tone is 880 Hz, which crosses zero about 880
  // times in 0.5 s; 880 / 2 / 0.5 = 880 Hz, and 880 / 440 gives 2.
  EXPECT_NEAR(hz / 440.0, pitch, 0.02 * pitch);

  // The 2 s clip lasts 2 / pitch seconds of output.
  const double remaining = 2.0 / pitch - 0.55;
  // The 0.55 s subtracted above is the settling stretch plus the measured part. At pitch 2 the
  // clip lasts 1 s and 0.45 s remain, so this render stops at 0.95 s with the clip still playing
  // and the next one reaches 1.05 s, past its end.
  render(remaining - 0.05);
  EXPECT_TRUE(player.isPlaying());
  render(0.1);
  EXPECT_FALSE(player.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopbackPitch, ::testing::Values(0.5f, 1.0f, 2.0f));

TEST_F(Loopback, PitchChangeReachesAPlayingClip) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 2.0, 0.5f));
  player.play();
  const int base = probe::zeroCrossings(settled(0.4), Channel::Left);
  // The clip must outlast both measurements: 0.45 s at pitch 1 and 0.45 s at pitch 2 use 1.35 s of
  // its 2 s.
  player.setPitch(2.0f);
  const int doubled = probe::zeroCrossings(settled(0.4), Channel::Left);
  EXPECT_NEAR(double(doubled) / base, 2.0, 0.04);
}

// The listener's yaw is in degrees; the yaw helper converts it to radians.
struct PlaceCase {
  const char* name;
  glm::vec3 listener;
  float listenerYaw;
  glm::vec3 source;
  friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class LoopbackFlat : public Loopback, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(LoopbackFlat, FlatSourceIsEquallyLoudOnBothSidesAnywhere) {
  // Reference: the same source standing on the listener.
  AudioPlayer reference(device);
  reference.setClip(probe::sine(440.0f, 1.0, 0.5f));
  reference.play();
  const double centre = probe::rms(settled(0.2), Channel::Left);
  // The reference must be silent before the second player starts, or both would add up in the
  // measurement.
  reference.stop();

  device.setListener(GetParam().listener, yaw(GetParam().listenerYaw));
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.setSpatialBlend(0.0f);
  player.setPosition(GetParam().source);
  player.play();
  auto out = settled(0.2);
  const double left = probe::rms(out, Channel::Left), right = probe::rms(out, Channel::Right);
  // Equal channels show that the source isn't panned; the comparison with centre shows that it
  // isn't attenuated either. Both are needed, since a distant source straight ahead would also be
  // equal on both sides.
  EXPECT_NEAR(left / right, 1.0, 0.01);
  EXPECT_NEAR(left / centre, 1.0, 0.01) << "a flat source is not attenuated by distance";
}

// FarAhead would drop to about 1/60 if the distance law applied. The last case moves and turns the
// listener too, so a flat source that was placed relative to the world would show up there.
INSTANTIATE_TEST_SUITE_P(
    Places, LoopbackFlat,
    ::testing::Values(PlaceCase{"Right", {0, 0, 0}, 0, {5, 0, 0}},
                      PlaceCase{"Left", {0, 0, 0}, 0, {-5, 0, 0}},
                      PlaceCase{"FarAhead", {0, 0, 0}, 0, {0, 0, 60}},
                      PlaceCase{"Behind", {0, 0, 0}, 0, {0, 0, -3}},
                      PlaceCase{"MovedAndTurnedListener", {10, 2, -4}, 73, {-20, 5, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SideCase {
  const char* name;
  glm::quat listener;
  glm::vec3 source;
  Channel louder;
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

// With +z as the forward direction, a positive angle tips the view down: pitch(90) turns +z into
// -y and leaves +x where it was.
glm::quat pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// In the table below, yaw(90) * pitch(90) applies the pitch first. The right hand stays on +x
// through the pitch and the yaw then turns it to -z, so a source at +z is on the left.
class LoopbackSide : public Loopback, public ::testing::WithParamInterface<SideCase> {};

TEST_P(LoopbackSide, PositionedSourceIsLouderOnItsSide) {
  device.setListener({0, 0, 0}, GetParam().listener);
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.setSpatialBlend(1.0f);
  player.setPosition(GetParam().source);
  player.play();
  auto out = settled(0.2);
  const Channel near = GetParam().louder;
  const Channel far = near == Channel::Left ? Channel::Right : Channel::Left;
  // Asking for a factor of two, not just a difference, rules out a source that is barely panned.
  EXPECT_GT(probe::rms(out, near), 2.0 * probe::rms(out, far));
}

// Facing +x (yaw 90) the right hand points to -z; facing -z (yaw 180) it points to -x; looking
// straight down (pitch 90) it still points to +x, which only holds if "up" is converted too.
INSTANTIATE_TEST_SUITE_P(
    Sides, LoopbackSide,
    ::testing::Values(SideCase{"PlusXIsRight", yaw(0), {3, 0, 0}, Channel::Right},
                      SideCase{"MinusXIsLeft", yaw(0), {-3, 0, 0}, Channel::Left},
                      SideCase{"TurnedRightMinusZIsRight", yaw(90), {0, 0, -3}, Channel::Right},
                      SideCase{"TurnedAroundPlusXIsLeft", yaw(180), {3, 0, 0}, Channel::Left},
                      SideCase{"AheadRightIsRight", yaw(0), {2, 0, 4}, Channel::Right},
                      SideCase{"LookingDownPlusXIsRight", pitch(90), {3, 0, 0}, Channel::Right},
                      SideCase{"LookingDownTurnedPlusZIsLeft", yaw(90) * pitch(90), {0, 0, 3},
                               Channel::Left}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loopback, SourceAheadIsCentredAndDistanceAttenuates) {
  // The player is destroyed when the lambda returns, so the near source is gone before the far one
  // is measured.
  auto levels = [&](glm::vec3 at) {
    AudioPlayer player(device);
    player.setClip(probe::sine(440.0f, 1.0, 0.5f));
    player.setSpatialBlend(1.0f);
    player.setPosition(at);
    player.play();
    auto out = settled(0.2);
    return std::pair(probe::rms(out, Channel::Left), probe::rms(out, Channel::Right));
  };
  // The distances are 2 and 8 units, so under a 1 / distance law the levels differ by 8 / 2 = 4.
  auto [nearLeft, nearRight] = levels({0, 0, 2});
  auto [farLeft, farRight] = levels({0, 0, 8});
  EXPECT_NEAR(nearLeft / nearRight, 1.0, 0.02);
  // Gain falls as 1 / distance beyond one unit.
  EXPECT_NEAR(nearLeft / farLeft, 4.0, 0.2);
}

// The placed point sits inside the speakers' angle so both channels carry some of it.
constexpr glm::vec3 kOffCentre{1, 0, 4};

// The left level comes first and the right level second; the blend tests below rely on that order.
std::pair<double, double> sides(const std::vector<float>& out) {
  return {probe::rms(out, Channel::Left), probe::rms(out, Channel::Right)};
}

// Both parts carry the same waveform in step, so their levels add linearly. At blend 0.25 each
// channel should measure 0.75 of the flat level plus 0.25 of the placed one.
TEST_F(Loopback, PartialBlendCrossfadesFlatAndPlaced) {
  auto levels = [&](float blend) {
    AudioPlayer player(device);
    player.setClip(probe::sine(440.0f, 1.0, 0.5f));
    player.setSpatialBlend(blend);
    player.setPosition(kOffCentre);
    player.play();
    return sides(settled(0.2));
  };
  const auto flat = levels(0.0f), placed = levels(1.0f);
  // The mix is only a real test if the placed sound differs between the channels, so the test
  // stops here if it doesn't.
  ASSERT_GT(placed.second, placed.first * 1.3) << "the placed sound leans right";
  for (float b : {0.25f, 0.5f, 0.75f}) {
    const auto mixed = levels(b);
    EXPECT_NEAR(mixed.first, (1 - b) * flat.first + b * placed.first, 0.01 * flat.first) << b;
    EXPECT_NEAR(mixed.second, (1 - b) * flat.second + b * placed.second, 0.01 * flat.first) << b;
  }
}

// At 445 Hz, 0.3 s holds 133.5 periods, which is where the half period comes from. A whole number
// of periods would hide a twin that started from the beginning.
TEST_F(Loopback, BlendChangedWhilePlayingMatchesOneSetBeforehand) {
  // 445 Hz: after 0.3 s the clip is half a period along, so a twin started from the clip's
  // beginning would be in antiphase and the level would drop.
  auto make = [&](float blend) {
    // Held by pointer so that the test can destroy one player and put another in its place.
    auto p = std::make_unique<AudioPlayer>(device);
    p->setClip(probe::sine(445.0f, 2.0, 0.5f));
    p->setSpatialBlend(blend);
    p->setPosition(kOffCentre);
    return p;
  };
  auto player = make(0.5f);
  player->play();
  const auto reference = sides(settled(0.2));
  // Destroys the reference player, so it can't add to what is measured next.
  player.reset();

  player = make(0.0f);
  player->play();
  render(0.3);
  player->setSpatialBlend(0.5f);  // a flat twin joins mid-sound: it must be in step
  const auto changed = sides(settled(0.2));
  EXPECT_NEAR(changed.first, reference.first, 0.01 * reference.first);
  EXPECT_NEAR(changed.second, reference.second, 0.01 * reference.first);

  // At full blend the flat part must be gone: any of it left over would pull the two channels back
  // towards equal.
  player->setSpatialBlend(1.0f);
  const auto placed = sides(settled(0.2));
  EXPECT_GT(placed.second, placed.first * 1.3);
}

TEST_F(Loopback, LoopRepeatsUntilTurnedOff) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.2, 0.5f));
  player.setLoop(true);
  player.play();
  auto out = render(0.7);
  EXPECT_TRUE(player.isPlaying());
  // Looks at 0.6 to 0.65 s, the start of the fourth pass of the 0.2 s clip, so the sound there can
  // only come from looping.
  EXPECT_GT(probe::rms(out, Channel::Left, size_t(0.6 * kRate), size_t(0.05 * kRate)), 0.1);
  // At 0.7 s the fourth pass is half done, with 0.1 s left. The next 0.25 s covers that remainder,
  // and a player that still looped would go on past it.
  player.setLoop(false);
  render(0.25);
  EXPECT_FALSE(player.isPlaying()) << "the pass that was playing ends it";
}

TEST_F(Loopback, StopSilencesTheClipAndItsOneShots) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.play();
  player.playOneShot(probe::sine(900.0f, 1.0, 0.5f));
  render(0.1);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  // Both sounds last 1 s and only 0.25 s has passed by the end of this render, so the silence must
  // come from stop.
  EXPECT_LT(probe::peak(settled(0.1)), 1e-4);
}

TEST_F(Loopback, PlayRestartsFromTheStart) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 0.5, 0.5f));
  player.play();
  render(0.4);
  // Without a restart the 0.5 s clip would have ended during the next 0.4 s. With one, it is at
  // 0.4 s there and ends within the last 0.2 s.
  player.play();
  render(0.4);
  EXPECT_TRUE(player.isPlaying()) << "the restart has 0.1 s left";
  render(0.2);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(Loopback, AssigningAnotherClipStopsTheOnePlaying) {
  AudioPlayer player(device);
  auto first = probe::sine(440.0f, 1.0, 0.5f);
  player.setClip(first);
  player.play();
  render(0.1);
  // Passing the clip it already holds must not interrupt playback; a different clip, as below,
  // does.
  player.setClip(first);  // the same clip: no change
  EXPECT_TRUE(player.isPlaying());
  player.setClip(probe::sine(880.0f, 1.0, 0.5f, kRate, "other"));
  EXPECT_FALSE(player.isPlaying());
  // Setting a clip stops the old one but doesn't start the new one, so play is needed before
  // measuring.
  player.play();
  auto out = settled(0.2);
  EXPECT_GT(probe::toneLevel(out, Channel::Left, 880, kRate), 0.2);
  EXPECT_LT(probe::toneLevel(out, Channel::Left, 440, kRate), 0.01);
}

TEST_F(Loopback, DestroyedSourceFallsSilent) {
  {
    AudioPlayer player(device);
    player.setClip(probe::sine(440.0f, 1.0, 0.5f));
    player.play();
    render(0.1);
  }
  // Only 0.25 s of the 1 s clip has gone by, so it is the player's destruction that ends the
  // sound.
  EXPECT_LT(probe::peak(settled(0.1)), 1e-4);
}

TEST_F(Loopback, MovedSourceKeepsPlaying) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.play();
  render(0.1);
  // The running voice goes over to the new object: playback continues without another play, and
  // the old object must no longer report it.
  AudioPlayer moved = std::move(player);
  EXPECT_TRUE(moved.isPlaying());
  EXPECT_FALSE(player.isPlaying());  // NOLINT: checking the moved-from state on purpose
  EXPECT_GT(probe::rms(render(0.1), Channel::Left), 0.1);
}

TEST_F(Loopback, FloatAndSixteenBitClipsSoundAlike) {
  std::vector<float> samples(kRate);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * double(i) / kRate));
  // Both clips hold the same 440 Hz tone at amplitude 0.5, one as floats and one as 16-bit
  // integers, so a scaling error in either format would move the ratio away from 1.
  auto levelOf = [&](ClipPtr clip) {
    AudioPlayer player(device);
    player.setClip(std::move(clip));
    player.play();
    return probe::rms(settled(0.2), Channel::Left);
  };
  const double asFloat = levelOf(AudioClip::make("float", kRate, std::move(samples)));
  const double asInt = levelOf(probe::sine(440.0f, 1.0, 0.5f));
  EXPECT_NEAR(asFloat / asInt, 1.0, 0.01);
}

TEST_F(Loopback, ManyOneShotsAtOnceStayWithinTheMixer) {
  setLogEcho(false);
  AudioPlayer player(device);
  // The amplitude is low because the shots start together and add in step: 300 at 0.01 would sum
  // to 3.0.
  auto clip = probe::sine(300.0f, 0.5, 0.01f);
  for (int i = 0; i < 300; ++i) player.playOneShot(clip);
  // The test doesn't fix how many of the 300 shots get a voice, only that some play and that all
  // are gone after 0.6 s.
  EXPECT_TRUE(player.isPlaying());
  EXPECT_GT(probe::rms(render(0.1), Channel::Left), 0.0);
  render(0.5);
  device.update(0.6f);
  EXPECT_FALSE(player.isPlaying());
  setLogEcho(true);
}

TEST_F(Loopback, SourceOutlivingItsDeviceGoesQuiet) {
  AudioPlayer player(device);
  player.setClip(probe::sine(440.0f, 1.0, 0.5f));
  player.play();
  // The assignment replaces the device while the player still exists. The player must detach, and
  // later calls on it must do nothing but keep its settings.
  device = AudioDevice::openLoopback(kRate);  // the old device closes
  EXPECT_FALSE(player.attached());
  EXPECT_FALSE(player.isPlaying());
  player.play();
  player.setVolume(0.3f);
  EXPECT_FLOAT_EQ(player.volume(), 0.3f);
  // This renders the new device, which the player was never attached to, so the play call above
  // must not be heard there.
  EXPECT_LT(probe::peak(render(0.1)), 1e-4);
}

}  // namespace
