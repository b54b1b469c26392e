#pragma once

// Input for the overlay's and the menu's tests, through the path a player's input takes: a left
// click on a UI element where a finger would land, a key or pad button tapped, a press on a
// world point through the main camera.

#include <gtest/gtest.h>

#include <string>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/script/PlatformHooks.h"
#include "state/LevelRoom.h"

namespace screen_kit {

inline platform::Input& input(level_room::Room& room) { return *room.engine().system<platform::Input>(); }

/// Presses and releases the left button at a screen point (pixels, origin bottom-left).
inline void clickAt(level_room::Room& room, platform::Vec2 at) {
  input(room).post(platform::InputEvent::mouseButtonDown(platform::MouseButton::Left, at));
  room.frames(1);
  input(room).post(platform::InputEvent::mouseButtonUp(platform::MouseButton::Left, at));
  room.frames(1);
}

/// Clicks a UI element by its scene path; fails the test when a player could not click it.
inline void click(level_room::Room& room, const std::string& path) {
  platform::ObjectRef element = room.engine().find(path);
  ASSERT_TRUE(element) << path << " is not in the scene";
  const platform::UiClickTarget target = platform::uiClickTarget(room.engine(), *element);
  ASSERT_TRUE(target.pointPx) << path << ": " << target.why;
  clickAt(room, *target.pointPx);
}

/// Whether a player could click the element now.
inline bool clickable(level_room::Room& room, const std::string& path) {
  platform::ObjectRef element = room.engine().find(path);
  return element && platform::uiClickTarget(room.engine(), *element).pointPx.has_value();
}

inline void tapKey(level_room::Room& room, platform::Key key) {
  input(room).post(platform::InputEvent::keyDown(key));
  room.frames(1);
  input(room).post(platform::InputEvent::keyUp(key));
  room.frames(1);
}

inline void tapPad(level_room::Room& room, platform::ControllerButton button) {
  input(room).post(platform::InputEvent::controllerButtonDown(button));
  room.frames(1);
  input(room).post(platform::InputEvent::controllerButtonUp(button));
  room.frames(1);
}

/// A world point on the screen through the main camera.
inline platform::Vec2 onScreen(level_room::Room& room, platform::Vec3 world) {
  const platform::Vec3 s = platform::Camera::main(room.engine())->worldToScreenPoint(world);
  EXPECT_GT(s.z, 0.0f) << "in front of the camera";
  return {s.x, s.y};
}

inline bool active(level_room::Room& room, const std::string& path) {
  platform::ObjectRef o = room.engine().find(path);
  EXPECT_TRUE(o) << path << " is not in the scene";
  return o && o->activeInHierarchy();
}

}  // namespace screen_kit
