/*
 * Adds a small local turn each frame, scaled by deltaTime so the speed is independent of frame
 * rate.
 */
#include "devices/youSpinMeRiseRound_Sketchy.h"

#include "platform/object/Transform.h"
#include "platform/scene/Engine.h"

using namespace platform;

void youSpinMeRiseRound_Sketchy::update() {
  Transform& t = transform();
  t.setLocalRotation(t.localRotation() * angleAxis(50.0f * engine().time().deltaTime(), kUp));
}
