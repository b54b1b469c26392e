#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/System.h"
#include "platform/ui/PointerSample.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class Font;
class Graphic;

/// How the renderer maps between the world and the screen through a camera object. Injected by
/// the app; without it, camera canvases act as overlays and world points map to their x and y.
struct ScreenProjection {
  /// A world point to screen pixels (origin bottom-left) through the camera.
  std::function<Vec2(const Object& camera, Vec3 world)> worldToScreen;
  /// The world point at `distance` in front of the camera under a screen point in pixels.
  std::function<Vec3(const Object& camera, Vec2 screen, float distance)> screenToWorld;
};

/// One graphic to draw this frame, in drawing order.
struct UiDrawItem {
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  /// Screen pixels, origin bottom-left.
  UiRect screenRect;
  /// The graphic's colour with its tint.
  Color color{1};
  /// Pixels per canvas unit.
  float scale = 1;
};

struct UiOptions {
  /// Draws in render(); needs a current OpenGL 3.3 core context there. Off for headless runs.
  bool draw = false;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

/// The screen UI service. Each frame, in the pointer stage, it reads the pointers, updates the GUI
/// facts and sends pointer events to the UI elements; in the render stage (after the 3D scene) it
/// draws every canvas. Add it after the render system so it draws on top.
///
/// Routing: a press goes to the topmost element that catches taps under the finger (elements that
/// do not let it through), and from there to the nearest object, itself or an ancestor, with a
/// component handling each event kind. Those objects then get that finger's drag and release
/// wherever it moves. Every finger is routed on its own.
class UiSystem : public System {
 public:
  explicit UiSystem(UiOptions options = {});
  ~UiSystem() override;

  /// The drawable size in pixels; pointer positions use the same pixels.
  void setScreenSize(glm::ivec2 pixels);
  glm::ivec2 screenSize() const;

  /// The pointers for the next pointer stage, the full state (a held finger absent from the list
  /// counts as lifted). Held pointers stay held in later frames until new samples come.
  void setPointers(std::vector<PointerSample> samples);
  /// When set, called at every pointer stage instead of the samples given to setPointers.
  std::function<std::vector<PointerSample>()> pointerSource;
  ScreenProjection projection;
  /// A held finger becomes a drag once it is this far from where it went down, in pixels.
  float dragThresholdPixels = 10;

  /// This frame's primary-pointer facts for the GUI pass.
  const GuiFacts& gui() const;
  /// The facts of an engine's UI system; no pointer at all without one.
  static GuiFacts guiOf(const Engine& engine);
  /// A world point in screen pixels through `camera`; with no camera, the point's x and y (the
  /// world position of an overlay element is its screen position).
  Vec2 worldToScreenPoint(ObjectRef camera, Vec3 world) const;

  /// Places every canvas for the current screen (and its camera); runs in the pointer and render
  /// stages, and for code that needs the layout of a new screen size at once.
  void syncCanvases(Engine& engine);
  /// Lays out every canvas and lists what it draws, bottom first.
  std::vector<UiDrawItem> drawList(Engine& engine);
  /// The pixels of a framebuffer of `framebufferPixels` that this frame's UI will cover opaquely
  /// (the plain middle of opaque panels); none when it is not the UI's screen size or the UI is not
  /// drawn. Lists the UI now, for the scene's render hook: this frame's render stage draws the same list.
  std::vector<PixelRect> opaqueCover(Engine& engine, glm::ivec2 framebufferPixels);
  /// The topmost element catching taps under a screen point, or null.
  ObjectRef elementAt(Engine& engine, Vec2 screenPixels);
  /// The label font, loaded on first use; null (with one log line) when it cannot be read.
  const Font* font();

  void pointer(Engine& engine) override;
  void render(Engine& engine) override;
  /// Frees the GL objects now, while the context is still current.
  void releaseGraphics();

 private:
  /// Makes the GL renderer on first use; false when the UI is not drawn.
  bool rendererReady();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
