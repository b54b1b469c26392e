#pragma once

#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {

/// What a UI pointer hook receives. Positions are screen pixels, origin bottom-left, y up.
struct PointerEvent {
  /// Finger id of the window's pointer model (the mouse has an id of its own).
  int pointerId = 0;
  /// Where the pointer is now.
  Vec2 position{0};
  /// Movement since the previous event of this pointer, in pixels.
  Vec2 delta{0};
  /// Where this pointer went down.
  Vec2 pressPosition{0};
  /// The camera of the canvas that took the press; null on an overlay canvas.
  ObjectRef pressCamera;
  /// The element that caught the press (the topmost one catching taps under it).
  ObjectRef pressHit;
  /// The element under the pointer now (null over empty screen).
  ObjectRef currentHit;
  /// True between the begin and the end of a drag.
  bool dragging = false;
};

}  // namespace platform
