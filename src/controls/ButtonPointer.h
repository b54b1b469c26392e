#pragma once

#include <map>

#include "platform/object/Component.h"
#include "platform/object/Math.h"

/// A touch-look area: measures how far the finger that pressed it moved during each frame. The
/// look drivers (FpsCamera) read that motion.
class ButtonPointer : public platform::Component {
 public:
  /// Motion of the tracked finger during the last frame (screen pixels); (0, 0) while not held.
  platform::Vec2 touchDist{0.0f};
  /// From a press on the area until any release on it.
  bool pressed = false;
  /// Last known screen position of each tracked pointer, by pointer id.
  std::map<int, platform::Vec2> fingerOldPosition;

  /// Lets go: not pressed, no motion; the tracked positions stay.
  void Clear();

  uint32_t pointerHandlers() const override { return platform::kPointerDown | platform::kPointerUp; }
  /// Becomes the area the look drivers read, then tracks the finger unless one already is.
  void onPointerDown(platform::PointerEvent& event) override;
  /// Any finger's release ends the drag, also one whose press was ignored.
  void onPointerUp(platform::PointerEvent& event) override;
  void update() override;
};
