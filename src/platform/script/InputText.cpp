/*
 * Writes input events as script lines and maps button and axis names to their enums and back.
 * InputText::line picks the command by event type, takes names from the same tables that the
 * FromName lookups search, and writes positions as fractions of the screen, so a line does not
 * depend on the resolution. The y axis runs opposite ways in pixels and fractions, and
 * fractionToPixels and pixelsToFraction both do that flip.
 */
#include "platform/script/InputText.h"

#include <array>

#include "platform/input/Key.h"
#include "platform/script/FieldText.h"
#include "platform/script/ScriptParser.h"

namespace platform {
namespace {

// The position in each of these tables is the enum value, so names must follow the enum's order.
// Too many names do not compile; too few leave empty entries at the end.
constexpr std::array<std::string_view, size_t(MouseButton::Count)> kMouseButtons = {"left", "right", "middle"};
constexpr std::array<std::string_view, size_t(ControllerAxis::Count)> kPadAxes = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, size_t(ControllerButton::Count)> kPadButtons = {
    "south", "east", "west", "north", "back", "guide", "start", "leftstick", "rightstick",
    "leftshoulder", "rightshoulder", "dpadup", "dpaddown", "dpadleft", "dpadright"};

// The match is exact and case-sensitive: "left" is found, "Left" is not.
template <class E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return E(i);
  return std::nullopt;
}

// An index past the table, such as the enum's Count, gives an empty name instead of an
// out-of-range read.
template <size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, size_t i) {
  return i < N ? names[i] : std::string_view();
}

// A zero or negative side becomes 1, so pixelsToFraction never divides by zero.
glm::dvec2 safeSize(glm::ivec2 screenPx) {
  return {screenPx.x > 0 ? screenPx.x : 1, screenPx.y > 0 ? screenPx.y : 1};
}

// On a 1280x720 screen the pixel (640, 576) is written "0.5 0.2".
std::string point(glm::vec2 px, glm::ivec2 screenPx) {
  glm::dvec2 f = pixelsToFraction(px, screenPx);
  return FieldText::number(f.x) + " " + FieldText::number(f.y);
}

// Device 0 is left out of the line; other ids are spelled out.
std::string device(const InputEvent& e) {
  return e.touchDevice ? " device " + std::to_string(e.touchDevice) : "";
}

}  // namespace

glm::vec2 fractionToPixels(glm::dvec2 fraction, glm::ivec2 screenPx) {
  // The arithmetic stays in double and narrows to float only at the end: 0.5 0.2 on 1280x720 gives
  // 640 and 720 - 144 = 576.
  glm::dvec2 size = safeSize(screenPx);
  return {float(fraction.x * size.x), float(size.y - fraction.y * size.y)};
}

glm::dvec2 pixelsToFraction(glm::vec2 pixels, glm::ivec2 screenPx) {
  glm::dvec2 size = safeSize(screenPx);
  // (height - y) is exact, so round pixels give round fractions (576 of 720 is 0.2, not 0.19999).
  return {double(pixels.x) / size.x, (size.y - double(pixels.y)) / size.y};
}

std::string_view InputText::mouseButtonName(MouseButton b) { return nameOf(kMouseButtons, size_t(b)); }
std::optional<MouseButton> InputText::mouseButtonFromName(std::string_view name) {
  return fromName<MouseButton>(kMouseButtons, name);
}
std::string_view InputText::padAxisName(ControllerAxis a) { return nameOf(kPadAxes, size_t(a)); }
std::optional<ControllerAxis> InputText::padAxisFromName(std::string_view name) {
  return fromName<ControllerAxis>(kPadAxes, name);
}
std::string_view InputText::padButtonName(ControllerButton b) { return nameOf(kPadButtons, size_t(b)); }
std::optional<ControllerButton> InputText::padButtonFromName(std::string_view name) {
  return fromName<ControllerButton>(kPadButtons, name);
}

// Returns nothing for an event that has no script form. The caller passes in lastMousePx the mouse
// position from before this event, as a move is judged against it.
std::optional<std::string> InputText::line(const InputEvent& e, glm::ivec2 screenPx, glm::vec2 lastMousePx) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (e.key == Key::Unknown) return std::nullopt;
      return std::string(e.type == InputEventType::KeyDown ? "key down " : "key up ") + std::string(keyName(e.key));
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      std::string s = e.type == InputEventType::MouseButtonDown ? "mouse down " : "mouse up ";
      s += point(e.position, screenPx);
      // Left is the button a line without a name stands for, so only the others are spelled out,
      // as in "mouse down 0.5 0.2 right".
      if (e.mouseButton != MouseButton::Left) s += " " + std::string(mouseButtonName(e.mouseButton));
      return s;
    }
    case InputEventType::MouseMove: {
      // The optional last two numbers are the motion in pixels, not fractions. Going from (100,
      // 100) to (110, 100) with delta (10, 0) adds nothing; a cursor that stays put with delta (5,
      // 0) adds "5 0".
      std::string s = "mouse move " + point(e.position, screenPx);
      // Input fills in the motion of a plain move the same way on replay; only a motion of its
      // own (a locked cursor) has to be written.
      if (e.hasDelta && e.delta != e.position - lastMousePx)
        s += " " + FieldText::number(e.delta.x) + " " + FieldText::number(e.delta.y);
      return s;
    }
    case InputEventType::FingerDown:
      return "touch down " + std::to_string(e.finger) + " " + point(e.position, screenPx) + device(e);
    case InputEventType::FingerMove:
      return "touch move " + std::to_string(e.finger) + " " + point(e.position, screenPx) + device(e);
    // A lift may come without a position; the line then has just the finger, as in "touch up 3".
    case InputEventType::FingerUp:
      return "touch up " + std::to_string(e.finger) + (e.hasPosition ? " " + point(e.position, screenPx) : "") +
             device(e);
    case InputEventType::ControllerAxisMotion:
      return "pad axis " + std::string(padAxisName(e.controllerAxis)) + " " + FieldText::number(e.value);
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp:
      return "pad button " + std::string(padButtonName(e.controllerButton)) +
             (e.type == InputEventType::ControllerButtonDown ? " down" : " up");
    case InputEventType::ControllerRemoved: return "pad removed";
    case InputEventType::AxisHold:
      return "axis " + ScriptParser::quote(e.name) + " " + FieldText::number(e.value);
    // A held button has two states in a script, so a value other than zero, even 0.5, is written
    // as down; an axis keeps its number.
    case InputEventType::ButtonHold:
      return "button " + ScriptParser::quote(e.name) + (e.value != 0.0f ? " down" : " up");
    case InputEventType::FocusLost: return "focus-lost";
    case InputEventType::Background: return "background";
  }
  return std::nullopt;
}

}  // namespace platform
