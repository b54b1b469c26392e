#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

/// One finger as the game sees it during a frame.
struct Touch {
  /// Small id: the lowest one free when the finger went down, kept until it lifts.
  int fingerId = 0;
  /// Window pixels, origin bottom-left, y up.
  glm::vec2 position{0.0f};
  /// Pixels moved during this frame.
  glm::vec2 deltaPosition{0.0f};
  /// Began in the frame it went down (even if it moved since), Ended in the frame it lifted.
  TouchPhase phase = TouchPhase::Began;
};

/// A finger going down, moving or lifting, in the order it happened within the frame, for the UI.
struct FingerEvent {
  int fingerId = 0;
  /// Began, Moved or Ended.
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  /// Ended because the window lost focus or the app went to the background, not by lifting.
  bool canceled = false;
};

/// Fingers and the primary pointer. The left mouse button acts as a finger while no real finger
/// is down; the primary pointer follows the mouse, or the finger that went down first.
class PointerTracker {
 public:
  /// Drops fingers that lifted last frame (their ids become free), marks the rest Stationary and
  /// forgets last frame's events and pointer edges.
  void beginFrame();

  void fingerDown(int64_t device, int64_t finger, glm::vec2 positionPx);
  void fingerMove(int64_t device, int64_t finger, glm::vec2 positionPx);
  void fingerUp(int64_t device, int64_t finger, std::optional<glm::vec2> positionPx);
  void mouseDown(glm::vec2 positionPx);
  void mouseMove(glm::vec2 positionPx);
  void mouseUp(glm::vec2 positionPx);
  /// Ends every finger still down (canceled) and lets the primary pointer go.
  void releaseAll();

  /// Fingers down now or lifted this frame, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<FingerEvent>& events() const { return events_; }

  bool primaryHeld() const { return owner_ != Owner::None; }
  bool primaryPressed() const { return primaryPressed_; }
  bool primaryReleased() const { return primaryReleased_; }
  /// Pixels; stays where the pointer was last when nothing holds it.
  glm::vec2 primaryPosition() const { return primaryPosition_; }

 private:
  struct Finger {
    bool fromMouse = false;
    int64_t device = 0;
    int64_t id = 0;
    bool lifted = false;
    Touch touch;
  };
  enum class Owner : uint8_t { None, Mouse, Finger };

  Finger* findDown(bool fromMouse, int64_t device, int64_t id);
  bool realFingerDown() const;
  int lowestFreeId() const;
  void press(bool fromMouse, int64_t device, int64_t id, glm::vec2 positionPx);
  void move(Finger& f, glm::vec2 positionPx);
  void lift(Finger& f, bool canceled);
  void grabPrimary(Owner owner, int fingerId, glm::vec2 positionPx);
  void dropPrimary();
  void syncTouches();

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<FingerEvent> events_;
  Owner owner_ = Owner::None;
  int ownerFingerId_ = -1;
  bool primaryPressed_ = false;
  bool primaryReleased_ = false;
  glm::vec2 primaryPosition_{0.0f};
};

}  // namespace platform
