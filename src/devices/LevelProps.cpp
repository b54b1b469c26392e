/*
 * Switches props by whether the current level is listed; an empty list keeps them off.
 */
#include "devices/LevelProps.h"

#include <algorithm>

#include "platform/object/Object.h"
#include "state/Core.h"

bool isCurrentLevelIn(const std::vector<int>& levels) {
  return std::find(levels.begin(), levels.end(), Core::I->_currentLevel) != levels.end();
}

void LevelProps::apply() {
  const bool on = isCurrentLevelIn(_levels);
  // Runs every frame, so props already in the right state are skipped.
  for (platform::ObjectRef& prop : _objects)
    if (prop->activeSelf() != on) prop->setActive(on);
}
