#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"

namespace platform {

/// Screen points in scripts are fractions of the window with x from the left and y from the top;
/// Input's are pixels with the origin bottom-left. Converted in double so a recorded point reads
/// back as the same pixel.
glm::vec2 fractionToPixels(glm::dvec2 fraction, glm::ivec2 screenPx);
glm::dvec2 pixelsToFraction(glm::vec2 pixels, glm::ivec2 screenPx);

/// Names of the pointer and game-pad parts in the console language, and the script line of
/// every input event (what a recording is made of).
class InputText {
 public:
  static std::string_view mouseButtonName(MouseButton b);
  static std::optional<MouseButton> mouseButtonFromName(std::string_view name);
  /// leftx, lefty, rightx, righty, lefttrigger, righttrigger.
  static std::string_view padAxisName(ControllerAxis a);
  static std::optional<ControllerAxis> padAxisFromName(std::string_view name);
  /// south, east, west, north, back, guide, start, leftstick, rightstick, leftshoulder,
  /// rightshoulder, dpadup, dpaddown, dpadleft, dpadright.
  static std::string_view padButtonName(ControllerButton b);
  static std::optional<ControllerButton> padButtonFromName(std::string_view name);

  /// The command that posts `event` again: points as fractions of `screenPx`; a mouse move
  /// carries its motion in pixels when it differs from the step from `lastMousePx`. Empty for an
  /// event that does nothing (a key Input does not know).
  static std::optional<std::string> line(const InputEvent& event, glm::ivec2 screenPx, glm::vec2 lastMousePx);
};

}  // namespace platform
