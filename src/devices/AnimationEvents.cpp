/*
 * Plays one clip through the shared source for each door event.
 */
#include "devices/AnimationEvents.h"

#include "platform/audio/AudioSource.h"

void AnimationEvents::DoorOpen() { _audio->PlayOneShot(_open); }

void AnimationEvents::DoorClose() { _audio->PlayOneShot(_close); }
