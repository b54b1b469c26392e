#pragma once

#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {

/// One pointer (a finger, or the mouse) as the input layer saw it this frame.
struct PointerSample {
  /// Finger id; stays the same from press to release.
  int id = 0;
  /// Screen pixels, origin bottom-left, y up.
  Vec2 position{0};
  /// Held at the end of this frame.
  bool down = false;
  bool pressedThisFrame = false;
  /// A press and a release in the same frame (a quick tap) set both flags, with down false.
  bool releasedThisFrame = false;
  /// The pointer the GUI facts follow; when no sample says so, the first sample is primary.
  bool primary = false;
};

/// The primary pointer as the immediate-mode GUI pass reads it. Raw: a press that a UI element
/// took is still a press here, so game code can cast its tap rays over the whole screen;
/// `pressHit` says which element took it, so game code can tell a press on a control apart.
struct GuiFacts {
  /// The primary pointer went down this frame.
  bool pointerDown = false;
  /// The primary pointer went up this frame.
  bool pointerUp = false;
  /// The primary pointer is held.
  bool pointerHeld = false;
  /// Screen pixels, origin bottom-left, y up; the last known position.
  Vec2 pointerPosition{0};
  /// In the frame of a press: the topmost element catching taps under it (as the screen was laid
  /// out before the press was routed); null over empty screen and in every other frame.
  ObjectRef pressHit;
};

}  // namespace platform
