#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>

union SDL_Event;

namespace platform {

class Input;

/// What becomes of the finger events SDL makes from the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS=1;
/// off by default on the desktop). Either way no press arrives twice.
enum class MouseTouchPolicy : uint8_t {
  /// Drop them: the left mouse button itself acts as finger 0 while no real finger is down.
  MouseIsFinger,
  /// Take them as real fingers and drop the left button's own events instead, so a mouse (or
  /// xdotool under Xvfb, which has no touch device) drives the real touch path. Mouse motion
  /// still moves the mouse, and the right button still looks; the left button never reads held.
  MouseTouchesAreFingers,
};

/// Turns SDL events into Input events on the desktop. Mouse events SDL makes from touches
/// (which == SDL_TOUCH_MOUSEID) are always dropped: the touches arrive as fingers. Opens game
/// pads as they are plugged in and closes them on removal (needs SDL's game-controller
/// subsystem; without it a plugged pad is logged and ignored).
class SdlInputTranslator {
 public:
  explicit SdlInputTranslator(Input& input,
                              MouseTouchPolicy policy = MouseTouchPolicy::MouseIsFinger);
  ~SdlInputTranslator();
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  /// The policy that matches SDL_HINT_MOUSE_TOUCH_EVENTS as it is set now (by SDL_SetHint or
  /// the SDL_MOUSE_TOUCH_EVENTS environment variable).
  static MouseTouchPolicy policyFromHints();
  MouseTouchPolicy policy() const { return policy_; }

  /// The window's size in SDL window coordinates, when it differs from its size in pixels
  /// (high-DPI). {0, 0}, the default, means both are the same.
  void setWindowSize(glm::ivec2 windowUnits) { windowSize_ = windowUnits; }

  /// Posts the input part of one SDL event to Input (it takes effect at the next frame's start);
  /// other events are ignored. Poll SDL before running the frame.
  void handle(const SDL_Event& event);

 private:
  struct Controllers;

  glm::vec2 pixelsPerWindowUnit() const;
  glm::vec2 mousePixels(int x, int y) const;
  void openController(int deviceIndex);
  void closeController(int32_t instanceId);

  Input& input_;
  MouseTouchPolicy policy_;
  glm::ivec2 windowSize_{0};
  std::unique_ptr<Controllers> controllers_;
};

}  // namespace platform
