/*
 * Decides whether this frame's press belongs to the world by looking at which object, if any, took
 * it.
 */
#include "controls/WorldPress.h"

#include "controls/ButtonPointer.h"
#include "platform/object/Object.h"
#include "platform/ui/UiSystem.h"

bool worldPress(const platform::Engine& engine) {
  const platform::GuiFacts facts = platform::UiSystem::guiOf(engine);
  if (!facts.pointerDown) return false;
  const platform::Object* taken = facts.pressHit.get();
  return !taken || bool(taken->getComponent<ButtonPointer>());
}
