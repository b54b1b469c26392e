/*
 * Turns a stream of input events into per-frame state that game code can query: held, pressed and
 * released flags, axis values, pointer motion and named buttons. Events wait in posted_ until
 * beginFrame() clears the last frame's edges and applies them in order; each passes through
 * validate(), applyValid() and updateNamedButtons() before the observer sees it. Named buttons are
 * stored and recomputed after each event, while named axes are worked out on demand from keys,
 * sticks, mouse motion and holds. beginFrame() must run once per frame before the state is read,
 * or edges and look motion carry over.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// The index is the InputAxis value, so the order must follow the enum. The size comes from Count:
// an enumerator added without a name here still compiles and leaves an empty entry.
constexpr std::array<std::string_view, size_t(InputAxis::Count)> kAxisNames = {
    "Horizontal", "Vertical", "Mouse X", "Mouse Y"};
constexpr std::array<std::string_view, size_t(InputButton::Count)> kButtonNames = {
    "LeftTrigger", "RightTrigger", "Jump"};
constexpr float kTriggerHeld = 0.5f;

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string knownNames(const auto& names) {
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return list;
}

// Picks the source pushed furthest, so a key, a stick and a script hold never cancel out.
float strongest(std::initializer_list<float> values) {
  float best = 0.0f;
  // The strict comparison gives a tie to the earlier value: key 1, stick 0.4 and hold -1 give 1.
  for (float v : values)
    if (std::abs(v) > std::abs(best)) best = v;
  return best;
}

}  // namespace

// Edges are raised on a change of held alone, so a repeated down gives no second press. They add
// up until clearEdges(): a down and an up in one frame leave held false with pressed and released
// both true, so a quick tap is not lost.
void Input::ButtonState::set(bool down) {
  if (down == held) return;
  held = down;
  (down ? pressed : released) = true;
}

Input::Input() = default;

// Edges and look motion must be cleared before applyPosted(), which sets them for the new frame;
// the other way round, posted presses would be wiped before anyone reads them. Held flags, axis
// values and script holds carry over.
void Input::beginFrame() {
  for (ButtonState& s : keys_) s.clearEdges();
  for (ButtonState& s : mouseButtons_) s.clearEdges();
  for (ButtonState& s : padButtons_) s.clearEdges();
  for (ButtonState& s : named_) s.clearEdges();
  keyOrPadPressed_ = false;
  mouseLookPx_ = glm::vec2(0.0f);
  pointers_.beginFrame();
  applyPosted();
}

void Input::post(const InputEvent& event) {
  validate(event);
  posted_.push_back(event);
}

void Input::applyPosted() {
  // An observer may post more; those wait for the next frame.
  std::vector<InputEvent> events;
  events.swap(posted_);
  for (const InputEvent& e : events) apply(e);
}

void Input::apply(const InputEvent& event) {
  validate(event);
  // The copy lets applyValid() fill in a missing mouse delta, so the observer receives the motion
  // actually used.
  InputEvent resolved = event;
  applyValid(resolved);
  // Running after each event, not once per frame, keeps a tap visible: space down and up in the
  // same batch still gives Jump both a press and a release.
  updateNamedButtons();
  if (observer_) observer_(resolved);
}

void Input::setEventObserver(std::function<void(const InputEvent&)> observer) {
  observer_ = std::move(observer);
}

void Input::setScreenSize(glm::ivec2 sizePx) {
  if (sizePx.x < 0 || sizePx.y < 0)
    throw std::invalid_argument("screen size must not be negative, got " +
                                std::to_string(sizePx.x) + "x" + std::to_string(sizePx.y));
  screenSize_ = sizePx;
}

void Input::validate(const InputEvent& e) const {
  if (size_t(e.type) > size_t(InputEventType::Background))
    throw std::invalid_argument("unknown input event type");
  // Checked whatever the event type, since applyValid() uses these values as array indices without
  // a further check.
  if (size_t(e.key) >= size_t(Key::Count) || size_t(e.mouseButton) >= size_t(MouseButton::Count) ||
      size_t(e.controllerAxis) >= size_t(ControllerAxis::Count) ||
      size_t(e.controllerButton) >= size_t(ControllerButton::Count))
    throw std::invalid_argument("input event names a key, button or axis that does not exist");
  if (!finite(e.position) || !finite(e.delta) || !std::isfinite(e.value))
    throw std::invalid_argument("input event carries a value that is not a finite number");
  // Names are checked just for the hold events; this is what allows applyValid() to dereference
  // the lookup result directly.
  if (e.type == InputEventType::AxisHold && !axisFromName(e.name))
    throw std::invalid_argument("unknown input axis \"" + e.name + "\" (known: " +
                                knownNames(kAxisNames) + ")");
  if (e.type == InputEventType::ButtonHold && !buttonFromName(e.name))
    throw std::invalid_argument("unknown input button \"" + e.name + "\" (known: " +
                                knownNames(kButtonNames) + ")");
}

void Input::applyValid(InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (e.key != Key::Unknown) {
        ButtonState& state = keys_[size_t(e.key)];
        state.set(e.type == InputEventType::KeyDown);
        keyOrPadPressed_ = keyOrPadPressed_ || state.pressed;
      }
      break;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      // A press somewhere else than the last motion moves the pointer there first, but it is no
      // look motion.
      if (e.position != mousePosition_) {
        mousePosition_ = e.position;
        pointers_.mouseMove(e.position);
      }
      bool down = e.type == InputEventType::MouseButtonDown;
      ButtonState& state = mouseButtons_[size_t(e.mouseButton)];
      // set() would ignore the repeat by itself; leaving here also keeps a second mouseDown or
      // mouseUp from the pointer tracker.
      if (state.held == down) break;  // a repeated down or an up of a released button
      state.set(down);
      if (e.mouseButton == MouseButton::Left)
        down ? pointers_.mouseDown(e.position) : pointers_.mouseUp(e.position);
      break;
    }
    case InputEventType::MouseMove:
      // The delta must be taken before mousePosition_ moves on: from (100, 50) to (110, 45) it is
      // (10, -5). A delta supplied by the sender is used as is, even if the position stands still.
      if (!e.hasDelta) {
        e.delta = e.position - mousePosition_;
        e.hasDelta = true;
      }
      if (mouseButtons_[size_t(MouseButton::Right)].held) mouseLookPx_ += e.delta;
      mousePosition_ = e.position;
      pointers_.mouseMove(e.position);
      break;
    case InputEventType::FingerDown:
      pointers_.fingerDown(e.touchDevice, e.finger, e.position);
      break;
    case InputEventType::FingerMove:
      pointers_.fingerMove(e.touchDevice, e.finger, e.position);
      break;
    case InputEventType::FingerUp:
      pointers_.fingerUp(e.touchDevice, e.finger,
                         e.hasPosition ? std::optional(e.position) : std::nullopt);
      break;
    case InputEventType::ControllerAxisMotion: {
      bool trigger = e.controllerAxis == ControllerAxis::LeftTrigger ||
                     e.controllerAxis == ControllerAxis::RightTrigger;
      controllerAxes_[size_t(e.controllerAxis)] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
      break;
    }
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
      ButtonState& state = padButtons_[size_t(e.controllerButton)];
      state.set(e.type == InputEventType::ControllerButtonDown);
      keyOrPadPressed_ = keyOrPadPressed_ || state.pressed;
      break;
    }
    case InputEventType::ControllerRemoved:
      controllerAxes_.fill(0.0f);
      for (ButtonState& s : padButtons_) s.set(false);
      break;
    case InputEventType::AxisHold:
      axisHolds_[size_t(*axisFromName(e.name))] = std::clamp(e.value, -1.0f, 1.0f);
      break;
    case InputEventType::ButtonHold:
      buttonHolds_[size_t(*buttonFromName(e.name))] = e.value != 0.0f;
      break;
    case InputEventType::FocusLost:
    case InputEventType::Background:
      releaseEverything();
      break;
  }
}

// Buttons that were down get a released edge, and apply() then updates the named buttons, so Jump
// held by space is released while Jump held by a script stays held.
void Input::releaseEverything() {
  // SDL has no cancel: whatever is still down now would stay stuck once the up goes elsewhere.
  // Script holds are not hardware and stay until the script changes them.
  for (ButtonState& s : keys_) s.set(false);
  for (ButtonState& s : mouseButtons_) s.set(false);
  for (ButtonState& s : padButtons_) s.set(false);
  controllerAxes_.fill(0.0f);
  pointers_.releaseAll();
}

// Sources are combined before the edge test, so pressing the south button while space already
// holds Jump gives no new press, and Jump is released when the last source lets go. A trigger at
// exactly 0.5 does not count as held.
void Input::updateNamedButtons() {
  auto trigger = [&](ControllerAxis a) { return controllerAxes_[size_t(a)] > kTriggerHeld; };
  auto hold = [&](InputButton b) { return buttonHolds_[size_t(b)]; };
  named_[size_t(InputButton::LeftTrigger)].set(trigger(ControllerAxis::LeftTrigger) ||
                                               hold(InputButton::LeftTrigger));
  named_[size_t(InputButton::RightTrigger)].set(trigger(ControllerAxis::RightTrigger) ||
                                                hold(InputButton::RightTrigger));
  named_[size_t(InputButton::Jump)].set(keyHeld(Key::Space) ||
                                        controllerButtonHeld(ControllerButton::South) ||
                                        hold(InputButton::Jump));
}

float Input::stick(ControllerAxis a) const {
  float v = controllerAxes_[size_t(a)];
  // Values past the dead zone are not rescaled: with a zone of 0.2, a stick at 0.2 reads 0 and one
  // at 0.25 reads 0.25.
  return std::abs(v) <= stickDeadZone_ ? 0.0f : v;
}

float Input::axis(InputAxis a) const {
  auto keys = [&](Key minus1, Key minus2, Key plus1, Key plus2) {
    return float(keyHeld(plus1) || keyHeld(plus2)) - float(keyHeld(minus1) || keyHeld(minus2));
  };
  float hold = axisHolds_[size_t(a)];
  switch (a) {
    case InputAxis::Horizontal:
      return strongest({keys(Key::A, Key::Left, Key::D, Key::Right),
                        stick(ControllerAxis::LeftX), hold});
    case InputAxis::Vertical:
      return strongest({keys(Key::S, Key::Down, Key::W, Key::Up), stick(ControllerAxis::LeftY),
                        hold});
    case InputAxis::MouseX:
      // Mouse motion is not clamped: 30 pixels at 0.1 per pixel give 3, which outweighs a stick at
      // full deflection.
      return strongest({mouseLookPx_.x * mouseAxisPerPixel_, stick(ControllerAxis::RightX), hold});
    case InputAxis::MouseY:
      return strongest({mouseLookPx_.y * mouseAxisPerPixel_, stick(ControllerAxis::RightY), hold});
    case InputAxis::Count:
      break;
  }
  return 0.0f;
}

float Input::axis(std::string_view name) const {
  if (auto a = axisFromName(name)) return axis(*a);
  throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\" (known: " +
                              knownNames(kAxisNames) + ")");
}

namespace {
InputButton requireButton(std::string_view name) {
  if (auto b = Input::buttonFromName(name)) return *b;
  throw std::invalid_argument("unknown input button \"" + std::string(name) + "\" (known: " +
                              knownNames(kButtonNames) + ")");
}
}  // namespace

bool Input::buttonHeld(std::string_view name) const { return buttonHeld(requireButton(name)); }
bool Input::buttonPressed(std::string_view name) const {
  return buttonPressed(requireButton(name));
}
bool Input::buttonReleased(std::string_view name) const {
  return buttonReleased(requireButton(name));
}

std::optional<InputAxis> Input::axisFromName(std::string_view name) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return InputAxis(i);
  return std::nullopt;
}

std::optional<InputButton> Input::buttonFromName(std::string_view name) {
  for (size_t i = 0; i < kButtonNames.size(); ++i)
    if (kButtonNames[i] == name) return InputButton(i);
  return std::nullopt;
}

std::string_view Input::axisName(InputAxis a) {
  // Count and anything beyond it give an empty view instead of a read past the array.
  return size_t(a) < kAxisNames.size() ? kAxisNames[size_t(a)] : std::string_view();
}

std::string_view Input::buttonName(InputButton b) {
  return size_t(b) < kButtonNames.size() ? kButtonNames[size_t(b)] : std::string_view();
}

const Touch& Input::touch(int index) const {
  const auto& all = pointers_.touches();
  if (index < 0 || size_t(index) >= all.size())
    throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                            std::to_string(all.size()) + " touches)");
  return all[size_t(index)];
}

}  // namespace platform
