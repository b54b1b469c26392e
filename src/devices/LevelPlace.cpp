/*
 * Swaps an object's local pose between its home and a marker, writing only when the current level
 * enters or leaves the list.
 */
#include "devices/LevelPlace.h"

#include "devices/LevelProps.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

void LevelPlace::start() {
  platform::Transform& t = _object->transform();
  // Read before apply, which overwrites the pose at once if the scene starts on a listed level.
  _homePosition = t.localPosition();
  _homeRotation = t.localRotation();
  apply();
}

void LevelPlace::apply() {
  const bool there = isCurrentLevelIn(_levels);
  if (there == _moved) return;  // a pose written every frame would wake the physics each step
  platform::Transform& t = _object->transform();
  if (there) {
    const platform::Transform& marker = _there->transform();
    t.setLocalPosition(marker.localPosition());
    t.setLocalRotation(marker.localRotation());
  } else {
    t.setLocalPosition(_homePosition);
    t.setLocalRotation(_homeRotation);
  }
  _moved = there;
}
