#pragma once

// Fingers on the 1280x720 screen of a level room, posted as the window would post them; each
// takes effect in the next frame.

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "state/LevelRoom.h"

namespace fingers {

inline void post(level_room::Room& room, const platform::InputEvent& e) {
  room.engine().system<platform::Input>()->post(e);
}
inline void down(level_room::Room& room, int id, glm::vec2 px) { post(room, platform::InputEvent::fingerDown(id, px)); }
inline void move(level_room::Room& room, int id, glm::vec2 px) { post(room, platform::InputEvent::fingerMove(id, px)); }
inline void up(level_room::Room& room, int id) { post(room, platform::InputEvent::fingerUp(id)); }

}  // namespace fingers
