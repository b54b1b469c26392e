// Audio in the engine: sources and the listener on scene objects, scene files, scene loads.

#include "SignalProbe.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/BuiltinSounds.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace platform;
using probe::Channel;
using probe::kRate;
using testing_support::TestEngine;

namespace {

// Checks game audio end to end by loading scenes written as JSON, stepping the engine, and reading
// back either the state of the sources or the sound that was mixed. A fixture joins a test engine
// to an audio system. One variant has a loopback device whose output can be measured, the other
// has no device and serves tests of state alone. Frames move game time and carry changed fields to
// the mixer, while rendering pulls samples from the device, so a test that measures a change
// usually runs a frame before it listens. Expectations compare levels between channels, tones or
// moments more than they rely on absolute loudness.
constexpr double kFrame = 1.0 / 60.0;

// An engine with the audio types, three test tones as assets and an audio system on `device`.
struct AudioScene {
  // The types and tones have to be registered before a test loads its scene, because scene text
  // names the component type and the clip as strings. A clip name with no asset makes the load
  // throw.
  explicit AudioScene(AudioDevice device)
      : audio(t.engine.addSystem<AudioSystem>(std::move(device))) {
    registerAudioTypes(t.engine.types());
    t.engine.assets().add(probe::sine(440.0f, 1.0, 0.5f, kRate, "tone440"));
    t.engine.assets().add(probe::sine(660.0f, 1.0, 0.5f, kRate, "tone660"));
    // Half as long as the other two tones, so that a test can step past its end in about 30
    // frames.
    t.engine.assets().add(probe::sine(440.0f, 0.5, 0.5f, kRate, "short440"));
  }

  // The object must exist in the loaded scene, since the result of the lookup is dereferenced at
  // once.
  Ref<AudioSource> source(std::string_view path) {
    return t.engine.find(path)->getComponent<AudioSource>();
  }
  // Pulls sound straight from the device without running a frame, so game time stands still and
  // fields changed since the last frame are not pushed by this call. The sample count is truncated
  // to a whole number.
  std::vector<float> render(double seconds) { return audio.device().render(int(seconds * kRate)); }
  // A frame (which pushes what changed to the mixer), then a settled stretch of sound.
  std::vector<float> frameThenListen(double seconds = 0.2) {
    t.frames(1);
    // This stretch is thrown away so that the passage from the old settings to the new ones does
    // not colour the measurement.
    render(0.05);
    return render(seconds);
  }

  // Must stay declared before the audio reference: members are initialised in declaration order,
  // and the reference is bound to a system added to this engine.
  TestEngine t;
  AudioSystem& audio;
};

// For tests that measure sound: what the mixer produces comes back through render.
struct LoopbackScene : AudioScene {
  LoopbackScene() : AudioScene(AudioDevice::openLoopback(kRate)) {}
};

// The device opens before the test engine quiets the log, so quiet it here.
AudioDevice quietNone() {
  setLogEcho(false);
  return AudioDevice::openNone();
}

// For tests that only ask about state, such as whether a source is playing or which object is the
// listener.
struct SilentScene : AudioScene {
  SilentScene() : AudioScene(quietNone()) {}
};

TEST(AudioEngine, SceneFileSetsTheFieldsAndNamesTheClip) {
  SilentScene s;
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "tone660", "volume": 0.25, "pitch": 1.5, "loop": true, "playOnAwake": false,
      "spatialBlend": 1, "mute": true } ] } ] })");
  auto src = s.source("Speaker");
  ASSERT_TRUE(src->clip);
  EXPECT_EQ(src->clip->name, "tone660");
  EXPECT_FLOAT_EQ(src->volume, 0.25f);
  EXPECT_FLOAT_EQ(src->pitch, 1.5f);
  EXPECT_TRUE(src->loop);
  EXPECT_FALSE(src->playOnAwake);
  EXPECT_FLOAT_EQ(src->spatialBlend, 1.0f);
  EXPECT_TRUE(src->mute);
  EXPECT_FALSE(src->isPlaying());

  // An unknown clip must stop the load with an error that names both the field and the missing
  // value, so that a scene's author can find the mistake.
  try {
    s.t.engine.loadSceneText("Bad.json", R"({ "objects": [ { "name": "A", "components": [
        { "type": "AudioSource", "clip": "no_such_sound" } ] } ] })", "Bad");
    ADD_FAILURE() << "a missing clip was accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("AudioSource.clip"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no_such_sound"), std::string::npos) << e.what();
  }
}

TEST(AudioEngine, BuiltinSoundsAreNamedAssets) {
  TestEngine t;
  addBuiltinSounds(t.engine.assets());
  for (std::string_view name : {BuiltinSounds::kButtonClick, BuiltinSounds::kKnock,
                                BuiltinSounds::kDoorOpen, BuiltinSounds::kDoorClose,
                                BuiltinSounds::kDeath, BuiltinSounds::kKeypadTone,
                                BuiltinSounds::kErrorTone, BuiltinSounds::kJump,
                                BuiltinSounds::kVictory, BuiltinSounds::kMusic})
    EXPECT_TRUE(t.engine.assets().find<AudioClip>(std::string(name))) << name;
  // Looked up by its literal name, as scene text would do it.
  EXPECT_TRUE(t.engine.assets().find<AudioClip>("step_stone_4"));
}

TEST(AudioEngine, PlayOnAwakeStartsAtLoadAndPlaysForTheClipInGameTime) {
  SilentScene s;
  s.t.load(R"({ "objects": [
      { "name": "Auto", "components": [ { "type": "AudioSource", "clip": "short440" } ] },
      { "name": "Quiet", "components": [ { "type": "AudioSource", "clip": "short440",
        "playOnAwake": false } ] } ] })");
  EXPECT_TRUE(s.source("Auto")->isPlaying());
  EXPECT_FALSE(s.source("Quiet")->isPlaying());
  // The clip lasts 0.5 s. After 29 frames it is still sounding, and two more make 31 frames, or
  // 0.517 s, which is past the end. The checks avoid frame 30, which falls exactly on the
  // boundary.
  s.t.frames(29);  // 0.483 s
  EXPECT_TRUE(s.source("Auto")->isPlaying());
  s.t.frames(2);
  EXPECT_FALSE(s.source("Auto")->isPlaying());
}

TEST(AudioEngine, ListenerFollowsTheMainCameraAsItTurns) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [
      { "name": "Camera", "tag": "MainCamera" },
      { "name": "Speaker", "position": [3, 0, 0], "components": [ { "type": "AudioSource",
        "clip": "tone440", "loop": true, "spatialBlend": 1 } ] } ] })");
  auto facingForward = s.frameThenListen();
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("Camera"));
  // The speaker is at +x of a camera that has not been turned, so it belongs on the right.
  // Requiring twice the level leaves room for some sound reaching the far ear.
  EXPECT_GT(probe::rms(facingForward, Channel::Right), 2 * probe::rms(facingForward, Channel::Left));

  // Half a turn about the vertical axis swaps the sides although neither object has moved.
  s.t.engine.find("Camera")->transform().setEulerAngles({0, 180, 0});
  auto turned = s.frameThenListen();
  EXPECT_GT(probe::rms(turned, Channel::Left), 2 * probe::rms(turned, Channel::Right));
}

TEST(AudioEngine, SourcePositionFollowsItsObject) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [
      { "name": "Camera", "tag": "MainCamera" },
      { "name": "Base", "position": [3, 0, 0], "children": [ { "name": "Speaker",
        "components": [ { "type": "AudioSource", "clip": "tone440", "loop": true,
        "spatialBlend": 1 } ] } ] } ] })");
  auto before = s.frameThenListen();
  EXPECT_GT(probe::rms(before, Channel::Right), 2 * probe::rms(before, Channel::Left));
  // The speaker has no position of its own, so moving its parent from x = 3 to x = -3 carries it
  // across the listener. This fails if the mixer is given the local position.
  s.t.engine.find("Base")->transform().setPosition({-3, 0, 0});  // the parent moves
  auto after = s.frameThenListen();
  EXPECT_GT(probe::rms(after, Channel::Left), 2 * probe::rms(after, Channel::Right));
}

TEST(AudioEngine, FieldsSetByCodeReachTheMixerByTheEndOfTheFrame) {
  LoopbackScene s;
  // Looping matters here: the listens below add up to more than the 1 s the clip lasts, so a
  // single pass would run out midway.
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "tone440", "loop": true } ] } ] })");
  auto src = s.source("Speaker");
  // Later levels are divided by this one, which keeps the test independent of how loud the mixer
  // makes a full-volume source.
  const double full = probe::rms(s.frameThenListen(), Channel::Left);
  ASSERT_GT(full, 0.1);
  src->volume = 0.5f;
  EXPECT_NEAR(probe::rms(s.frameThenListen(), Channel::Left) / full, 0.5, 0.02);
  src->pitch = 2.0f;
  const int crossings = probe::zeroCrossings(s.frameThenListen(0.5), Channel::Left);
  // A sine crosses zero twice per cycle, so crossings / 2 / seconds gives its frequency. Pitch 2
  // turns 440 Hz into 880 Hz, which is about 880 crossings in 0.5 s.
  EXPECT_NEAR(crossings / 2.0 / 0.5, 880.0, 10.0);
  src->mute = true;
  EXPECT_LT(probe::peak(s.frameThenListen()), 1e-4);
  // Muting silences the source but does not stop it.
  EXPECT_TRUE(src->isPlaying());
}

TEST(AudioEngine, OneShotUsesTheFieldsSetJustBefore) {
  LoopbackScene s;
  // The source has no clip, so whatever is heard comes from the one-shots.
  s.t.load(R"({ "objects": [ { "name": "Sounds", "components": [ { "type": "AudioSource" } ] } ] })");
  auto src = s.source("Sounds");
  src->volume = 0.0f;  // no frame in between: the one-shot must still be silent
  src->PlayOneShot(s.t.engine.assets().find<AudioClip>("tone660"));
  EXPECT_TRUE(src->isPlaying());
  s.render(0.05);
  EXPECT_LT(probe::peak(s.render(0.1)), 1e-4);
  src->volume = 1.0f;
  src->PlayOneShot(s.t.engine.assets().find<AudioClip>("tone440"));
  auto out = s.frameThenListen();
  // Measured at 440 Hz and not as overall level, because the first one-shot lasts 1 s and may not
  // have ended yet.
  EXPECT_GT(probe::toneLevel(out, Channel::Left, 440, kRate), 0.1);
}

TEST(AudioEngine, SurvivingSourcesPlayThroughASceneLoadOthersStop) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [
      { "name": "Music", "components": [ { "type": "AudioSource", "clip": "tone440",
        "loop": true } ] },
      { "name": "Room", "components": [ { "type": "AudioSource", "clip": "tone660",
        "loop": true } ] } ] })");
  // Has to be marked before the second load, which removes the objects that are not kept.
  s.t.engine.dontDestroyOnLoad(s.t.engine.find("Music"));
  auto music = s.source("Music");
  auto first = s.frameThenListen();
  // Proves that the room's tone was audible before the load, so that its absence afterwards means
  // something. Two different pitches let one mix be checked for each source.
  EXPECT_GT(probe::toneLevel(first, Channel::Left, 660, kRate), 0.05);

  s.t.load(R"({ "objects": [ { "name": "Other" } ] })", "Other");
  auto second = s.frameThenListen();
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(probe::toneLevel(second, Channel::Left, 440, kRate), 0.05);
  EXPECT_LT(probe::toneLevel(second, Channel::Left, 660, kRate), 0.005);
}

TEST(AudioEngine, ListenerMovesToTheNewScenesCamera) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [ { "name": "CamA", "tag": "MainCamera", "position": [1, 2, 3] } ] })");
  s.t.frames(1);
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("CamA"));
  // The new speaker is 3 units to the +x side of the new camera, and that camera is turned half
  // round.
  s.t.load(R"({ "objects": [ { "name": "CamB", "tag": "MainCamera", "position": [-7, 1, 4],
      "rotation": [0, 180, 0] }, { "name": "Speaker", "position": [-4, 1, 4],
      "components": [ { "type": "AudioSource", "clip": "tone440", "loop": true,
      "spatialBlend": 1 } ] } ] })", "B");
  auto out = s.frameThenListen();
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("CamB"));
  EXPECT_EQ(s.audio.device().listenerPosition(), Vec3(-7, 1, 4));
  // Facing -z, a source to the camera's +x is on its left.
  EXPECT_GT(probe::rms(out, Channel::Left), 2 * probe::rms(out, Channel::Right));
}

TEST(AudioEngine, MostRecentlyEnabledListenerWinsOverTheCameraTag) {
  SilentScene s;
  s.t.load(R"({ "objects": [
      { "name": "Camera", "tag": "MainCamera" },
      { "name": "EarA", "components": [ { "type": "AudioListener" } ] },
      { "name": "EarB", "active": false, "components": [ { "type": "AudioListener" } ] } ] })");
  // EarB is inactive at load and so does not count yet, which leaves EarA as the only candidate.
  s.t.frames(1);
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("EarA"));
  s.t.engine.find("EarB")->setActive(true);
  s.t.frames(1);
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("EarB"));
  // The choice falls back one step at a time: from EarB to EarA when EarB is switched off, then to
  // the tagged camera once EarA is destroyed.
  s.t.engine.find("EarB")->setActive(false);
  s.t.frames(1);
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("EarA"));
  s.t.engine.destroy(s.t.engine.find("EarA"));
  s.t.frames(2);
  EXPECT_EQ(s.audio.listenerObject(), s.t.engine.find("Camera"));
}

TEST(AudioEngine, DeactivationStopsAndReactivationReplays) {
  SilentScene s;
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "short440" } ] } ] })");
  auto src = s.source("Speaker");
  // Plays 0.167 s of the 0.5 s clip before the object is switched off.
  s.t.frames(10);
  s.t.engine.find("Speaker")->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  // Playing on an inactive object is refused with a log message and leaves the source stopped.
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(logContains("AudioSource.Play on Speaker: the source is inactive"));
  s.t.engine.find("Speaker")->setActive(true);
  EXPECT_TRUE(src->isPlaying()) << "playOnAwake plays on each enable";
  // Had the source resumed where it stopped, 10 + 29 frames would make 0.65 s and the clip would
  // be over. Still playing after 29 shows that it began again.
  s.t.frames(29);
  EXPECT_TRUE(src->isPlaying()) << "replayed from its start";
  src->setEnabled(false);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioEngine, PlayAndStopAreOperationsByName) {
  SilentScene s;
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "tone440", "playOnAwake": false } ] } ] })");
  auto src = s.source("Speaker");
  // The delay of 0.1 s is six frames: after three the call is still pending, after seven it has
  // been made.
  src->invoke("Play", 0.1f);
  s.t.frames(3);
  EXPECT_FALSE(src->isPlaying());
  s.t.frames(4);
  EXPECT_TRUE(src->isPlaying());
  src->invoke("Stop", 0.0f);
  s.t.frames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioEngine, CopiesPlayOnTheirOwn) {
  SilentScene s;
  // With playOnAwake off, the copy does not start by being created, so only the explicit Play
  // below can set it going.
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "short440", "volume": 0.3, "playOnAwake": false } ] } ] })");
  auto original = s.source("Speaker");
  ObjectRef copy = s.t.engine.instantiate(s.t.engine.find("Speaker"));
  auto copied = copy->getComponent<AudioSource>();
  EXPECT_EQ(copied->clip, original->clip);
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  copied->Play();
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_FALSE(original->isPlaying());
}

TEST(AudioEngine, WithoutAnAudioSystemSourcesStillKeepTime) {
  TestEngine t;
  registerAudioTypes(t.engine.types());
  t.engine.assets().add(probe::sine(440.0f, 0.5, 0.5f, kRate, "short440"));
  t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "short440", "pitch": 2 } ] } ] })");
  auto src = t.engine.find("Speaker")->getComponent<AudioSource>();
  EXPECT_TRUE(src->isPlaying());
  // The clip's 0.25 s at double pitch is 15 frames, so 14 falls just short of the end and 16 just
  // past it.
  t.frames(14);  // 0.233 s of a clip lasting 0.25 s at pitch 2
  EXPECT_TRUE(src->isPlaying());
  t.frames(2);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(t.engine.system<AudioSystem>() == nullptr);
}

TEST(AudioEngine, MasterVolumeAndFocusThroughTheSystem) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "tone440", "loop": true } ] } ] })");
  const double full = probe::rms(s.frameThenListen(), Channel::Left);
  s.audio.setMasterVolume(0.25f);
  EXPECT_NEAR(probe::rms(s.frameThenListen(), Channel::Left) / full, 0.25, 0.02);
  s.audio.setFocusMuted(true);
  EXPECT_LT(probe::peak(s.frameThenListen()), 1e-4);
  s.audio.setFocusMuted(false);
  // Lifting the focus mute must bring back the master volume set earlier, 0.25, and not full
  // level.
  EXPECT_NEAR(probe::rms(s.frameThenListen(), Channel::Left) / full, 0.25, 0.02);
}

TEST(AudioEngine, DestroyedSourceFallsSilentAtTheEndOfTheFrame) {
  LoopbackScene s;
  s.t.load(R"({ "objects": [ { "name": "Speaker", "components": [ { "type": "AudioSource",
      "clip": "tone440", "loop": true } ] } ] })");
  EXPECT_GT(probe::rms(s.frameThenListen(), Channel::Left), 0.1);
  s.t.engine.destroy(s.t.engine.find("Speaker"));
  EXPECT_LT(probe::peak(s.frameThenListen()), 1e-4);
}

}  // namespace
