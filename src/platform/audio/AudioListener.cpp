/*
 * Reports a newly enabled listener to the audio system, if the engine has one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace platform {

void AudioListener::onEnable() {
  if (AudioSystem* system = engine().system<AudioSystem>()) system->listenerEnabled(*this);
}

}  // namespace platform
