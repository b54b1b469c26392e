/*
 * Translates SDL events into InputEvents and posts them to the Input given at construction.
 * handle() is the entry point: it picks a case by event type, runs the SDL code through one of the
 * small mapping functions and drops the event when there is no match. Mouse and finger positions
 * both end up in screen pixels with y growing upward, so Input sees a single coordinate system.
 * Pad events need an opened pad, so the device events drive openController() and
 * closeController(), which keep the list of open pads.
 */
#include "platform/input/SdlInputTranslator.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

// Letters, the digits 1 to 9 and F1 to F12 are mapped by offset, so those runs in Key must stay
// contiguous and in SDL's order: SDL_SCANCODE_C is 2 past A and becomes Key::A + 2. Scancodes name
// physical positions, so the keyboard layout does not change the result.
Key keyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return Key(size_t(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return Key(size_t(Key::Digit1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return Key(size_t(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9, not before 1, so the offset rule above cannot cover it.
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    default: return Key::Unknown;
  }
}

// Writes out only when it returns true; callers pass an uninitialised variable and must not read
// it after false.
bool mouseButtonFromSdl(Uint8 button, MouseButton& out) {
  switch (button) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false;
  }
}

bool controllerButtonFromSdl(Uint8 button, ControllerButton& out) {
  switch (button) {
    // SDL names the face buttons by the Xbox layout, and ours go by position: A is the bottom one,
    // hence South.
    case SDL_CONTROLLER_BUTTON_A: out = ControllerButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = ControllerButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = ControllerButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = ControllerButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = ControllerButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = ControllerButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = ControllerButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = ControllerButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = ControllerButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = ControllerButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = ControllerButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = ControllerButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = ControllerButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = ControllerButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = ControllerButton::DPadRight; return true;
    default: return false;
  }
}

// SDL's stick y grows downward; ours grows upward.
bool controllerAxisFromSdl(Uint8 axis, Sint16 raw, ControllerAxis& out, float& value) {
  // Sint16 reaches -32768, which divided by 32767 is slightly below -1; the clamp brings that one
  // value back into range.
  float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = ControllerAxis::LeftX; value = v; return true;
    // A stick pushed halfway down reads about 16384, so v is about 0.5 and the posted value about
    // -0.5.
    case SDL_CONTROLLER_AXIS_LEFTY: out = ControllerAxis::LeftY; value = -v; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = ControllerAxis::RightX; value = v; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = ControllerAxis::RightY; value = -v; return true;
    // SDL triggers rest at 0 and never go negative, so they span 0 to 1 and need no flip.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = ControllerAxis::LeftTrigger; value = v; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = ControllerAxis::RightTrigger; value = v; return true;
    default: return false;
  }
}

struct ControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

}  // namespace

// Defined here so that the header needs no SDL types. Each entry owns its pad, and erasing the
// entry closes it.
struct SdlInputTranslator::Controllers {
  struct Open {
    // Kept beside the pad because removal events identify it by this id.
    SDL_JoystickID instance;
    std::unique_ptr<SDL_GameController, ControllerCloser> controller;
  };
  std::vector<Open> open;
};

SdlInputTranslator::SdlInputTranslator(Input& input, MouseTouchPolicy policy)
    : input_(input), policy_(policy), controllers_(std::make_unique<Controllers>()) {}

// Must stay in this file: destroying controllers_ needs the complete Controllers type. Pads still
// open are closed here.
SdlInputTranslator::~SdlInputTranslator() = default;

MouseTouchPolicy SdlInputTranslator::policyFromHints() {
  // An unset hint reads as SDL_FALSE and gives MouseIsFinger. A translator keeps the policy it was
  // built with, so set the hint before asking.
  return SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE)
             ? MouseTouchPolicy::MouseTouchesAreFingers
             : MouseTouchPolicy::MouseIsFinger;
}

glm::vec2 SdlInputTranslator::pixelsPerWindowUnit() const {
  glm::ivec2 px = input_.screenSize();
  // Without a usable size on either side the scale is 1, which also avoids dividing by zero. A
  // 1440x900 window on a 2880x1800 screen gives 2 on both axes.
  if (windowSize_.x <= 0 || windowSize_.y <= 0 || px.x <= 0 || px.y <= 0) return glm::vec2(1.0f);
  return glm::vec2(px) / glm::vec2(windowSize_);
}

glm::vec2 SdlInputTranslator::mousePixels(int x, int y) const {
  // The centre of the pixel under the cursor, flipped so y grows upward from the bottom edge.
  glm::vec2 scale = pixelsPerWindowUnit();
  // With scale 2 and a screen 1800 pixels high, window position (10, 0) becomes (21, 1799).
  return {(float(x) + 0.5f) * scale.x, float(input_.screenSize().y) - (float(y) + 0.5f) * scale.y};
}

void SdlInputTranslator::handle(const SDL_Event& e) {
  const bool mouseTouchesAreFingers = policy_ == MouseTouchPolicy::MouseTouchesAreFingers;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys are a state, not a stream of presses
      Key key = keyFromScancode(e.key.keysym.scancode);
      if (key == Key::Unknown) return;
      input_.post(e.type == SDL_KEYDOWN ? InputEvent::keyDown(key) : InputEvent::keyUp(key));
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger itself arrives too
      glm::vec2 scale = pixelsPerWindowUnit();
      // A difference needs the scale and the y flip but no half-pixel offset: at scale 2, 3 units
      // down is -6.
      glm::vec2 delta(float(e.motion.xrel) * scale.x, -float(e.motion.yrel) * scale.y);
      input_.post(InputEvent::mouseMotion(mousePixels(e.motion.x, e.motion.y), delta));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      MouseButton button;
      if (!mouseButtonFromSdl(e.button.button, button)) return;
      if (button == MouseButton::Left && mouseTouchesAreFingers) return;  // it comes as a finger
      glm::vec2 at = mousePixels(e.button.x, e.button.y);
      input_.post(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseButtonDown(button, at)
                                                 : InputEvent::mouseButtonUp(button, at));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Under MouseIsFinger the left button has already been posted as a mouse button, so its
      // finger twin is dropped here.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID && !mouseTouchesAreFingers) return;
      // Fractions of the window, not clamped: a finger outside the window stays outside.
      glm::vec2 screen(input_.screenSize());
      // SDL's fractions are multiplied by the pixel size directly, with no window-unit scale. A y
      // of 0.25 on a screen 1800 pixels high gives 1350.
      glm::vec2 at(e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y);
      int64_t device = e.tfinger.touchId, finger = e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN) input_.post(InputEvent::fingerDown(finger, at, device));
      else if (e.type == SDL_FINGERMOTION) input_.post(InputEvent::fingerMove(finger, at, device));
      else input_.post(InputEvent::fingerUpAt(finger, at, device));
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      ControllerAxis axis;
      float value;
      // The pad's id is not passed on, here or for buttons, so input from several open pads
      // arrives as if from one.
      if (controllerAxisFromSdl(e.caxis.axis, e.caxis.value, axis, value))
        input_.post(InputEvent::controllerAxisMotion(axis, value));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ControllerButton button;
      if (!controllerButtonFromSdl(e.cbutton.button, button)) return;
      input_.post(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::controllerButtonDown(button)
                                                       : InputEvent::controllerButtonUp(button));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL uses the same field for two things: a device index when a pad is added, an instance id
      // when it is removed. The two must not be mixed.
      openController(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      input_.post(InputEvent::controllerRemoved());
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.post(InputEvent::focusLost());
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      input_.post(InputEvent::background());
      return;
    default:
      return;
  }
}

void SdlInputTranslator::openController(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    logLine("input: cannot open game pad " + std::to_string(deviceIndex) + ": " + SDL_GetError());
    return;
  }
  // Device indices shift as pads come and go; the instance id stays the same while the pad is
  // connected.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL reports pads present at start-up as added too; one opening each is enough.
  for (auto& o : controllers_->open)
    if (o.instance == id) {
      // SDL counts openings of the same pad, so this undoes only the one just made and the stored
      // pad stays open.
      SDL_GameControllerClose(c);
      return;
    }
  controllers_->open.push_back({id, std::unique_ptr<SDL_GameController, ControllerCloser>(c)});
  const char* name = SDL_GameControllerName(c);
  logDebug(std::string("input: game pad connected: ") + (name ? name : "unnamed"));
}

void SdlInputTranslator::closeController(int32_t instanceId) {
  // Erasing the entry closes the pad through its deleter. An id that was never opened matches
  // nothing and does no harm.
  std::erase_if(controllers_->open, [&](const Controllers::Open& o) { return o.instance == instanceId; });
}

}  // namespace platform
