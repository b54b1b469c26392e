/*
 * Plays the AudioSource on its own object, which must carry one.
 */
#include "devices/Playsound.h"

#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"

using namespace platform;

void Playsound::Clicky() { getComponent<AudioSource>()->Play(); }
