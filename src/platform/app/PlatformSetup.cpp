#include "platform/app/PlatformSetup.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

/// The fingers of this frame as the UI routes them: a finger that went down and up within the
/// frame still counts as pressed.
std::vector<PointerSample> pointerSamples(const Input& input) {
  std::vector<PointerSample> samples;
  for (const Touch& t : input.touches()) {
    PointerSample s;
    s.id = t.fingerId;
    s.position = t.position;
    s.down = t.phase != TouchPhase::Ended;
    s.releasedThisFrame = t.phase == TouchPhase::Ended;
    for (const FingerEvent& e : input.fingerEvents())
      if (e.fingerId == t.fingerId && e.phase == TouchPhase::Began) s.pressedThisFrame = true;
    s.primary = samples.empty();
    samples.push_back(s);
  }
  return samples;
}

}  // namespace

void installPlatform(Engine& engine, const PlatformOptions& options) {
  // Input comes first so every later stage of a frame sees that frame's events.
  Input& input = engine.addSystem<Input>();
  input.setScreenSize({1280, 720});

  registerPhysicsTypes(engine.types());
  addPhysicsSection(engine);
  engine.addSystem<PhysicsSystem>(engine);

  registerAnimationTypes(engine.types());
  addAnimationSections(engine);
  engine.addSystem<AnimationSystem>();

  registerAudioTypes(engine.types());
  addBuiltinSounds(engine.assets());
  engine.addSystem<AudioSystem>(options.audioOutput ? AudioDevice::openDefault() : AudioDevice::openNone());

  registerUiTypes(engine.types());
  UiSystem& ui = engine.addSystem<UiSystem>(UiOptions{.draw = options.drawUi});
  ui.setScreenSize(input.screenSize());
  ui.pointerSource = [&input] { return pointerSamples(input); };
}

}  // namespace platform
