// What the footsteps and the door sound like, rendered through OpenAL's loopback device: a clip's
// events call Steps and AnimationEvents, which play on their sources; the tone of each source
// tells what played.

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/audio/SignalProbe.h"
#include "support/Recorder.h"

using namespace platform;
using probe::Channel;

namespace {

// The device, the tones and the level measurement share this rate; if they differed, a tone would
// be looked for at the wrong frequency.
constexpr int kRate = 44100;

// An engine with sound, physics and animation, whose output is rendered into memory. `t` must be
// declared before `audio`, because the reference is bound to a system added to that engine.
struct SoundRoom {
  testing_support::TestEngine t;
  AudioSystem& audio;
  SoundRoom() : audio(t.engine.addSystem<AudioSystem>(AudioDevice::openLoopback(kRate))) {
    registerPhysicsTypes(t.engine.types());
    addPhysicsSection(t.engine);
    t.engine.addSystem<PhysicsSystem>(t.engine);
    registerAnimationTypes(t.engine.types());
    addAnimationSections(t.engine);
    t.engine.addSystem<AnimationSystem>();
    // Types and sections are registered here, before a test loads its JSON, which names components
    // by type.
    registerAudioTypes(t.engine.types());
    registerGameTypes(t.engine.types());
    // One tone per source, so the mix tells them apart.
    t.engine.assets().add(probe::sine(440.0f, 0.4, 0.5f, kRate, "low"));
    t.engine.assets().add(probe::sine(880.0f, 0.4, 0.5f, kRate, "high"));
    t.engine.assets().add(probe::sine(660.0f, 0.4, 0.5f, kRate, "door"));
  }
  // Converts seconds to sample frames: 0.2 s is 8820. That is half the length of a tone, so one
  // that started shortly before is still sounding.
  std::vector<float> listen(double seconds) { return audio.device().render(int(seconds * kRate)); }
};

// The left channel is enough for flat sources, which are equally loud on both sides; a test about
// direction names the channel.
double level(const std::vector<float>& mix, double hz, Channel c = Channel::Left) {
  return probe::toneLevel(mix, c, hz, kRate);
}

}  // namespace

TEST(StepSounds, AFootfallSoundsOnTheGroundAndNotMoreThanAUnitAboveIt) {
  SoundRoom r;
  // A walker on the floor and one floating 1.2 above it, each with a footfall early in its clip.
  auto walker = [](const char* name, float height, const char* tone) {
    // The object's name doubles as its `_audio` reference, which ties Steps to the source on the
    // same object, so the two walkers need different names.
    return std::string(R"({ "name": ")") + name + R"(", "position": [0, )" + std::to_string(height) +
           R"(, 0], "components": [ { "type": "Animator" },
           { "type": "Animation", "clip": "Walk", "playAutomatically": true },
           { "type": "AudioSource", "playOnAwake": false, "spatialBlend": 0 },
           { "type": "Steps", "_stone": [")" + tone + R"("], "_audio": ")" + name + R"(" } ] })";
  };
  // The floor box is 1 high and centred at -0.5, so its top is at y 0: the grounded walker stands
  // right on it and the floating one is 1.2 above.
  r.t.load(std::string(R"({ "clips": { "Walk": { "length": 1, "loop": true,
      "events": [ { "time": 0.05, "operation": "StepSound" } ] } },
    "objects": [ { "name": "Camera", "tag": "MainCamera" },
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      )") + walker("Grounded", 0.0f, "low") + ", " + walker("Floating", 1.2f, "high") +
           R"( ] })");
  r.t.frames(6);  // the footfall at 0.05 s
  const std::vector<float> mix = r.listen(0.2);
  EXPECT_GT(level(mix, 440), 0.1) << "the step on the floor is heard";
  // The tone at 440 heard from the same clip and event shows that the footfall did fire, so
  // silence at 880 comes from the height alone.
  EXPECT_LT(level(mix, 880), 0.01) << "the one in the air is silent";
}

// Both sources are 4 units to the right and differ in `spatialBlend`: 1 pans the door to its side,
// 0 keeps the steps centred. The closing sound has a tone of its own, so playing the wrong clip
// would show at 880.
TEST(StepSounds, TheDoorSoundsFromTheDoorAndTheStepsFromEverywhere) {
  SoundRoom r;
  // The listener faces +z; the door is off to the right, the walker's source too, but flat.
  r.t.load(R"({ "clips": {
      "Open": { "length": 0.6, "events": [ { "time": 0, "operation": "DoorOpen" } ] },
      "Walk": { "length": 1, "loop": true, "events": [ { "time": 0.05, "operation": "StepSound" } ] } },
    "objects": [ { "name": "Camera", "tag": "MainCamera" },
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
      { "name": "Door", "position": [4, 1, 0], "components": [ { "type": "Animation", "clip": "Open" },
          { "type": "AudioSource", "playOnAwake": false, "spatialBlend": 1 },
          { "type": "AnimationEvents", "_audio": "Door", "_open": "door", "_close": "high" } ] },
      { "name": "Walker", "position": [4, 0, 0], "components": [ { "type": "Animator" },
          { "type": "Animation", "clip": "Walk", "playAutomatically": true },
          { "type": "AudioSource", "playOnAwake": false, "spatialBlend": 0 },
          { "type": "Steps", "_stone": ["low"], "_audio": "Walker" } ] } ] })");
  // The door's animation is started by hand, whereas the walker's plays automatically; the opening
  // event sits at time 0 of its clip.
  r.t.engine.find("Door")->getComponent<Animation>()->play();
  r.t.frames(6);
  const std::vector<float> mix = r.listen(0.2);
  // One rendering serves all the checks, since the tones can be measured separately in the same
  // mix.
  const double doorRight = level(mix, 660, Channel::Right), doorLeft = level(mix, 660, Channel::Left);
  EXPECT_GT(doorRight, 0.02) << "the door's opening sound plays";
  EXPECT_GT(doorRight, 2 * doorLeft) << "and comes from the door, on the right";
  EXPECT_LT(level(mix, 880, Channel::Right), 0.01) << "not its closing sound";
  const double stepRight = level(mix, 440, Channel::Right), stepLeft = level(mix, 440, Channel::Left);
  // Without this lower bound, two silent channels would pass as equally loud below. There, the
  // tolerance is a tenth of the left level.
  EXPECT_GT(stepLeft, 0.1);
  EXPECT_NEAR(stepLeft, stepRight, 0.1 * stepLeft) << "the steps are as loud on both sides";
}
