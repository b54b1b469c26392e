#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

class Engine;
class Object;
struct ScriptVocabulary;

/// Where a click on a UI element lands, or why it cannot be clicked.
struct UiClickTarget {
  /// The element's centre in pixels, origin bottom-left.
  std::optional<glm::vec2> pointPx;
  /// Why not: "inactive", "not interactable", "covered by Overlay/Panel", ...
  std::string why;
};

/// The on-screen move stick as a script presses it.
struct StickArea {
  /// Centre of the stick (pixels, origin bottom-left).
  glm::vec2 centrePx{0.0f};
  /// Pixels per stick unit, so `stick 1 0` pushes fully right.
  float pixelsPerUnit = 1.0f;
};

/// Services the console needs from layers that may be absent (a headless run has no renderer;
/// a scene may have no stick). An empty hook makes its commands a script error naming what is
/// missing; the layers fill these in where they exist.
struct ScriptHooks {
  /// World position to screen: x, y in pixels (origin bottom-left) and the depth in front of the
  /// main camera (0 or less: behind it). Empty when there is no main camera. Used by tap-object.
  std::function<std::optional<glm::vec3>(Engine&, glm::vec3 worldPosition)> worldToScreen;
  /// The point to click on a UI element. Used by click-ui.
  std::function<UiClickTarget(Engine&, Object& element)> uiClickPoint;
  /// The scene's on-screen move stick (the vocabulary's stick type); empty when it has none.
  /// Used by stick.
  std::function<std::optional<StickArea>(Engine&, const ScriptVocabulary&)> moveStick;
  /// Where a drag across the touch-look area (the vocabulary's look type) starts (pixels); empty
  /// when the scene has none. Used by look.
  std::function<std::optional<glm::vec2>(Engine&, const ScriptVocabulary&)> lookStart;
  /// Asks for a PNG of the next frame drawn; returns an empty string, or why it cannot. Used by
  /// screenshot, which then runs that frame.
  std::function<std::string(Engine&, const std::filesystem::path& file)> screenshot;
  /// After that frame: an empty string when the file was written, else why not. Optional.
  std::function<std::string(Engine&)> screenshotResult;
  /// Tells the layers laid out on the screen beyond Input (which the runner sets) its new size
  /// in pixels. Used by window. Optional.
  std::function<void(Engine&, glm::ivec2 sizePx)> screenSizeChanged;
};

}  // namespace platform
