/*
 * Matches each prop's active state to the current level's membership in `_levels`; an empty list
 * keeps them all off.
 */
#include "devices/LevelProps.h"

#include <algorithm>

#include "platform/object/Object.h"
#include "state/Core.h"

void LevelProps::apply() {
  const int level = Core::I->_currentLevel;
  const bool on = std::find(_levels.begin(), _levels.end(), level) != _levels.end();
  for (platform::ObjectRef& prop : _objects)
    if (prop->activeSelf() != on) prop->setActive(on);
}
