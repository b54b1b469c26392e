#include "platform/app/PlatformSetup.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {

void installPlatform(Engine& engine, const PlatformOptions& options) {
  // Input comes first so every later stage of a frame sees that frame's events.
  engine.addSystem<Input>().setScreenSize({1280, 720});

  registerAnimationTypes(engine.types());
  addAnimationSections(engine);
  engine.addSystem<AnimationSystem>();

  registerAudioTypes(engine.types());
  addBuiltinSounds(engine.assets());
  engine.addSystem<AudioSystem>(options.audioOutput ? AudioDevice::openDefault() : AudioDevice::openNone());
}

}  // namespace platform
