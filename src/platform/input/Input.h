#pragma once

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/PointerTracker.h"
#include "platform/scene/System.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

/// Named axes the game reads.
enum class InputAxis : uint8_t { Horizontal, Vertical, MouseX, MouseY, Count };

/// Named buttons the game reads.
enum class InputButton : uint8_t { LeftTrigger, RightTrigger, Jump, Count };

/// The input state of one engine (added as its first system): keys, mouse, game pad, fingers, the
/// primary pointer, and the named axes and buttons built from them. Fed only with InputEvents: the
/// SDL translator on the desktop and the automation console post them between frames, and they
/// take effect together at the start of the next frame, so a press posted once is a press for
/// exactly one frame whatever the source.
///
/// Named axes (the source with the largest magnitude wins):
/// - "Horizontal", "Vertical": A/D and left/right, S/W and down/up give -1, 0 or 1 at once; the
///   left stick gives its value, 0 inside the dead zone; or a held value (axisHold).
/// - "Mouse X", "Mouse Y": mouse motion this frame while the right button is held, times
///   mouseAxisPerPixel (y up); the right stick as above; or a held value.
/// Named buttons: "LeftTrigger", "RightTrigger" are held while their trigger is above 0.5,
/// "Jump" while space or the south face button is down; each also by buttonHold.
class Input : public System {
 public:
  Input();

  /// The engine's input stage: beginFrame().
  void input(Engine&) override { beginFrame(); }

  /// Starts a frame: forgets what went down or up and the mouse motion of the last one (fingers
  /// that lifted then are dropped and their ids freed), then applies the posted events.
  void beginFrame();

  /// Queues an event for the next beginFrame(). Throws std::invalid_argument for an unknown axis
  /// or button name or a value that is not finite; nothing is queued then.
  void post(const InputEvent& event);
  /// Applies the posted events now, in order.
  void applyPosted();
  /// Applies one event now. Throws as post() does; the state is unchanged then.
  void apply(const InputEvent& event);

  /// Called with every event apply() accepts, after it took effect (a MouseMove with its motion
  /// filled in), so a session can be recorded and replayed. Empty to stop.
  void setEventObserver(std::function<void(const InputEvent&)> observer);

  /// Window size in pixels, set by the window layer (and by headless runs for their virtual
  /// screen). Negative sizes throw std::invalid_argument.
  void setScreenSize(glm::ivec2 sizePx);
  glm::ivec2 screenSize() const { return screenSize_; }

  bool keyHeld(Key key) const { return keys_[size_t(key)].held; }
  bool keyPressed(Key key) const { return keys_[size_t(key)].pressed; }
  bool keyReleased(Key key) const { return keys_[size_t(key)].released; }

  bool mouseButtonHeld(MouseButton b) const { return mouseButtons_[size_t(b)].held; }
  bool mouseButtonPressed(MouseButton b) const { return mouseButtons_[size_t(b)].pressed; }
  bool mouseButtonReleased(MouseButton b) const { return mouseButtons_[size_t(b)].released; }
  /// Pixels, origin bottom-left, y up.
  glm::vec2 mousePosition() const { return mousePosition_; }

  /// Raw game-pad axis (no dead zone): sticks -1..1 (y up), triggers 0..1.
  float controllerAxis(ControllerAxis a) const { return controllerAxes_[size_t(a)]; }
  /// Some key or game-pad button went down this frame: lets per-frame shortcut checks skip
  /// their work on the frames (nearly all) without a press.
  bool keyOrPadButtonPressed() const { return keyOrPadPressed_; }
  bool controllerButtonHeld(ControllerButton b) const { return padButtons_[size_t(b)].held; }
  bool controllerButtonPressed(ControllerButton b) const { return padButtons_[size_t(b)].pressed; }
  bool controllerButtonReleased(ControllerButton b) const {
    return padButtons_[size_t(b)].released;
  }

  float axis(InputAxis a) const;
  /// Throws std::invalid_argument for an unknown name.
  float axis(std::string_view name) const;
  bool buttonHeld(InputButton b) const { return named_[size_t(b)].held; }
  bool buttonPressed(InputButton b) const { return named_[size_t(b)].pressed; }
  bool buttonReleased(InputButton b) const { return named_[size_t(b)].released; }
  /// By name; throw std::invalid_argument for an unknown name.
  bool buttonHeld(std::string_view name) const;
  bool buttonPressed(std::string_view name) const;
  bool buttonReleased(std::string_view name) const;
  static std::optional<InputAxis> axisFromName(std::string_view name);
  static std::optional<InputButton> buttonFromName(std::string_view name);
  static std::string_view axisName(InputAxis a);
  static std::string_view buttonName(InputButton b);

  /// Fingers down now or lifted this frame, in the order they went down.
  const std::vector<Touch>& touches() const { return pointers_.touches(); }
  int touchCount() const { return int(pointers_.touches().size()); }
  /// Throws std::out_of_range outside 0..touchCount()-1.
  const Touch& touch(int index) const;
  /// This frame's finger downs, moves and lifts in order (the mouse's finger included).
  const std::vector<FingerEvent>& fingerEvents() const { return pointers_.events(); }

  /// The primary pointer: the mouse, or on a touch screen the finger that went down first.
  bool pointerHeld() const { return pointers_.primaryHeld(); }
  bool pointerPressed() const { return pointers_.primaryPressed(); }
  bool pointerReleased() const { return pointers_.primaryReleased(); }
  /// Pixels, origin bottom-left, y up.
  glm::vec2 pointerPosition() const { return pointers_.primaryPosition(); }

  /// Requests the window layer applies: a locked cursor is held in the window and reports only
  /// motion; a hidden cursor is not drawn.
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  /// Stick values whose magnitude does not exceed this read 0 in the named axes (default 0.2).
  void setStickDeadZone(float deadZone) { stickDeadZone_ = deadZone < 0 ? -deadZone : deadZone; }
  float stickDeadZone() const { return stickDeadZone_; }
  /// "Mouse X"/"Mouse Y" units per pixel of motion (default 0.1).
  void setMouseAxisPerPixel(float scale) { mouseAxisPerPixel_ = scale; }
  float mouseAxisPerPixel() const { return mouseAxisPerPixel_; }

 private:
  struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;
    void set(bool down);
    void clearEdges() { pressed = released = false; }
  };

  void validate(const InputEvent& event) const;
  void applyValid(InputEvent& event);
  void releaseEverything();
  void updateNamedButtons();
  float stick(ControllerAxis a) const;

  std::array<ButtonState, size_t(Key::Count)> keys_{};
  std::array<ButtonState, size_t(MouseButton::Count)> mouseButtons_{};
  std::array<ButtonState, size_t(ControllerButton::Count)> padButtons_{};
  std::array<ButtonState, size_t(InputButton::Count)> named_{};
  std::array<float, size_t(ControllerAxis::Count)> controllerAxes_{};
  std::array<float, size_t(InputAxis::Count)> axisHolds_{};
  std::array<bool, size_t(InputButton::Count)> buttonHolds_{};
  PointerTracker pointers_;
  std::vector<InputEvent> posted_;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseLookPx_{0.0f};
  glm::ivec2 screenSize_{0};
  float stickDeadZone_ = 0.2f;
  float mouseAxisPerPixel_ = 0.1f;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  bool keyOrPadPressed_ = false;
  std::function<void(const InputEvent&)> observer_;
};

}  // namespace platform
