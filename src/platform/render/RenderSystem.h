#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Renderer.h"
#include "platform/scene/System.h"

namespace platform {

class Window;

/// Draws the scene at the render stage of each frame: the drawing camera's view (see
/// Camera::drawing) of every active, enabled MeshRenderer, lit by the first active, enabled
/// Light, with the scene's RenderSettings (fog, ambient), at the stored render scale
/// (kRenderScaleKey). Desktop only: headless runs have no RenderSystem. The desktop loop swaps
/// the window after the engine's frame.
class RenderSystem : public System {
 public:
  /// Draws into `window` (its GL context current on this thread).
  explicit RenderSystem(Window& window);
  ~RenderSystem() override;

  void render(Engine& engine) override;
  void endFrame(Engine& engine) override;

  /// Writes a PNG of the next frame's picture, the screen UI included, before the swap. The
  /// result (an error message, or empty) is logged and kept in lastScreenshotError().
  void requestScreenshot(std::filesystem::path file);
  /// The picture as drawn so far this frame (call between the render stage and the swap).
  Image capture() const;
  /// Framebuffer pixels that what draws after the scene will cover opaquely this frame, asked at
  /// each render stage with the framebuffer's size; the scene is not drawn there.
  std::function<std::vector<PixelRect>(Engine&, glm::ivec2 framebufferPixels)> hiddenPixels;
  const std::string& lastScreenshotError() const { return screenshotError_; }

  /// What the last render stage handed to the renderer (for tests and the automation console).
  const RenderFrame& lastFrame() const { return frame_; }
  Renderer& renderer() { return *renderer_; }

  /// Builds the frame the render stage would draw, for a viewport of `viewportPixels`;
  /// false when no camera is drawing (the frame then only clears).
  static bool buildFrame(const Engine& engine, glm::vec2 viewportPixels, RenderFrame& frame);

 private:
  /// The render scale for this frame: the stored setting (kRenderScaleKey), 1 without a settings
  /// store or for a screenshot, or the automatic one.
  float chooseScale(Engine& engine);

  Window& window_;
  AutoRenderScale autoScale_;
  std::optional<std::chrono::steady_clock::time_point> lastRender_;
  std::unique_ptr<Renderer> renderer_;
  RenderFrame frame_;
  std::optional<std::filesystem::path> screenshot_;
  std::string screenshotError_;
  bool warnedNoCamera_ = false;
};

}  // namespace platform
