/*
 * Keeps the list of fingers and decides what drives the primary pointer. Calls between two
 * beginFrame() calls change the finger records, append to the frame's events and set the pointer's
 * pressed and released edges. The pointer has at most one owner, the mouse or one finger, and a
 * new owner is taken only when there is none. Touches handed to readers are a copy, rebuilt by
 * syncTouches() after changes.
 */
#include "platform/input/PointerTracker.h"

#include <algorithm>

namespace platform {

void PointerTracker::beginFrame() {
  // A lifted finger keeps its id until now, so no two touches of one frame share an id.
  std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = glm::vec2(0.0f);
  }
  events_.clear();
  primaryPressed_ = false;
  primaryReleased_ = false;
  syncTouches();
}

void PointerTracker::fingerDown(int64_t device, int64_t finger, glm::vec2 positionPx) {
  if (findDown(false, device, finger)) return;  // the same finger cannot go down twice
  press(false, device, finger, positionPx);
  if (owner_ == Owner::None) grabPrimary(Owner::Finger, fingers_.back().touch.fingerId, positionPx);
  syncTouches();
}

void PointerTracker::fingerMove(int64_t device, int64_t finger, glm::vec2 positionPx) {
  if (Finger* f = findDown(false, device, finger)) {
    move(*f, positionPx);
    syncTouches();
  }
}

void PointerTracker::fingerUp(int64_t device, int64_t finger, std::optional<glm::vec2> positionPx) {
  Finger* f = findDown(false, device, finger);
  if (!f) return;
  // Moving first puts the last stretch into deltaPosition and a Moved event ahead of Ended.
  if (positionPx) move(*f, *positionPx);
  lift(*f, false);
  syncTouches();
}

void PointerTracker::mouseDown(glm::vec2 positionPx) {
  // While a real finger is down the mouse is not a finger, or one hand would count twice.
  if (!realFingerDown() && !findDown(true, 0, 0)) press(true, 0, 0, positionPx);
  if (owner_ == Owner::None) {
    grabPrimary(Owner::Mouse, -1, positionPx);
  } else if (owner_ == Owner::Mouse) {
    // A repeated press while the mouse owns the pointer updates the position without a second
    // pressed edge.
    primaryPosition_ = positionPx;
  }
  syncTouches();
}

void PointerTracker::mouseMove(glm::vec2 positionPx) {
  if (Finger* f = findDown(true, 0, 0)) move(*f, positionPx);
  // With no owner the pointer still follows the hovering mouse; a finger that owns it is not
  // disturbed.
  if (owner_ != Owner::Finger) primaryPosition_ = positionPx;
  syncTouches();
}

void PointerTracker::mouseUp(glm::vec2 positionPx) {
  if (Finger* f = findDown(true, 0, 0)) {
    move(*f, positionPx);
    lift(*f, false);
  }
  // The mouse can own the pointer without having a finger. If fingers A and B are down and A, the
  // owner, lifts, a mouse press takes the pointer, but B keeps it from becoming a finger.
  if (owner_ == Owner::Mouse) {
    primaryPosition_ = positionPx;
    dropPrimary();
  }
  syncTouches();
}

void PointerTracker::releaseAll() {
  for (Finger& f : fingers_)
    if (!f.lifted) lift(f, true);
  // A finger that owned the pointer already dropped it in lift(), so this is left for the mouse.
  if (owner_ != Owner::None) dropPrimary();
  syncTouches();
}

PointerTracker::Finger* PointerTracker::findDown(bool fromMouse, int64_t device, int64_t id) {
  // Lifted records are skipped, so a finger that lifts and lands again within one frame gets a new
  // record. The result points into fingers_ and does not outlive a push_back there.
  for (Finger& f : fingers_)
    if (!f.lifted && f.fromMouse == fromMouse && (fromMouse || (f.device == device && f.id == id)))
      return &f;
  return nullptr;
}

bool PointerTracker::realFingerDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [](const Finger& f) { return !f.lifted && !f.fromMouse; });
}

// Counts lifted fingers still in the list as used: with ids 0 and 2 taken it returns 1.
int PointerTracker::lowestFreeId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(),
                            [id](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

void PointerTracker::press(bool fromMouse, int64_t device, int64_t id, glm::vec2 positionPx) {
  Finger f;
  f.fromMouse = fromMouse;
  f.device = device;
  f.id = id;
  f.touch.fingerId = lowestFreeId();
  f.touch.position = positionPx;
  f.touch.phase = TouchPhase::Began;
  fingers_.push_back(f);
  events_.push_back({f.touch.fingerId, TouchPhase::Began, positionPx, false});
}

void PointerTracker::move(Finger& f, glm::vec2 positionPx) {
  if (positionPx == f.touch.position) return;
  // Adds up over the frame: (10, 10) to (13, 10) to (13, 14) gives (3, 4).
  f.touch.deltaPosition += positionPx - f.touch.position;
  f.touch.position = positionPx;
  if (f.touch.phase == TouchPhase::Stationary) f.touch.phase = TouchPhase::Moved;
  events_.push_back({f.touch.fingerId, TouchPhase::Moved, positionPx, false});
  if (owner_ == Owner::Finger && ownerFingerId_ == f.touch.fingerId) primaryPosition_ = positionPx;
}

void PointerTracker::lift(Finger& f, bool canceled) {
  f.lifted = true;
  f.touch.phase = TouchPhase::Ended;
  events_.push_back({f.touch.fingerId, TouchPhase::Ended, f.touch.position, canceled});
  // No other finger inherits the pointer; it stays free until the next press.
  if (owner_ == Owner::Finger && ownerFingerId_ == f.touch.fingerId) dropPrimary();
}

// Leaves primaryReleased_ alone, so a release and a new press in one frame show both edges.
void PointerTracker::grabPrimary(Owner owner, int fingerId, glm::vec2 positionPx) {
  owner_ = owner;
  ownerFingerId_ = fingerId;
  primaryPressed_ = true;
  primaryPosition_ = positionPx;
}

void PointerTracker::dropPrimary() {
  owner_ = Owner::None;
  ownerFingerId_ = -1;
  primaryReleased_ = true;
}

void PointerTracker::syncTouches() {
  touches_.clear();
  for (const Finger& f : fingers_) touches_.push_back(f.touch);
}

}  // namespace platform
