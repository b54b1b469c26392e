#pragma once

// Helpers for the player's tests in the game's own "Place": a room that starts at a level with
// the player in control, and the player's parts by name.

#include <string>

#include "platform/input/Input.h"
#include "platform/object/Math.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

namespace player_kit {

/// "Place" started at `level` (stored as the current level, as the menu leaves it), run until the
/// player has control.
inline level_room::Options atLevel(int level) {
  level_room::Options options;
  options.stored = {{"CurrentLevel", level}};
  return options;
}

inline void settle(level_room::Room& room, double dt = 1.0 / 60) { room.run(0.3, dt); }

inline FirstPersonController& mover(level_room::Room& room) { return *room.player()._firstPerson; }
inline PelmoraInputs& inputs(level_room::Room& room) { return *room.player()._inputs; }
inline platform::Input& input(level_room::Room& room) { return *room.engine().system<platform::Input>(); }

/// Turns the view object about the vertical, keeping the respawn pitch (degrees).
inline void setViewYaw(level_room::Room& room, float yawDegrees) {
  room.player()._camera->transform().setLocalEulerAngles({23.185f, yawDegrees, 0.0f});
}

/// Teleports the player (its pivot is at the feet).
inline void placePlayer(level_room::Room& room, platform::Vec3 at) { room.player().transform().setPosition(at); }

/// The world's horizontal direction of a yaw (degrees): 0 is +z, 90 is +x.
inline platform::Vec3 yawDirection(float yawDegrees) {
  const float r = glm::radians(yawDegrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

inline std::string fmt(platform::Vec3 v) {
  std::string s = "(";
  s += std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
  return s;
}

}  // namespace player_kit
