#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

namespace platform {

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;      ///< instanced draws, shadow pass included
  int instances = 0;      ///< meshes drawn in the colour pass
  int culled = 0;         ///< items the camera could not see
  /// Shadow casters were drawn this frame: the resting ones when they changed (their map is
  /// kept otherwise), the moving ones every frame.
  bool shadowPass = false;
  int fogPerVertex = 0;  ///< colour-pass draws that blended their fog per vertex
  int inShadow = 0;      ///< colour-pass draws the light cannot reach, drawn with no shadow lookup
  long long hiddenPixels = 0;  ///< pixels the scene was not drawn in, under the screen UI
};

/// Draws a RenderFrame into the default framebuffer with OpenGL 3.3: instanced batches, frustum
/// culling, one directional light with a shadow map, ambient light and fog. Front faces are the
/// ones seen clockwise, as our left-handed meshes are built.
class Renderer {
 public:
  /// Needs a current GL 3.3 context (a Window). Throws std::runtime_error when the GL
  /// resources cannot be made.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws the frame into a framebuffer of `framebufferPixels`; the camera's viewport is taken
  /// from the frame as given (set it to the same size for an undistorted picture).
  void render(const RenderFrame& frame, glm::ivec2 framebufferPixels);

  const RenderStats& lastStats() const;

  /// Side of the square shadow map in pixels (default 1024); the map is rebuilt on the next
  /// frame. Clamped to 64..4096.
  void setShadowMapSize(int pixels);

  /// Whether fog may be blended per vertex on faces too shallow for it to show (default on;
  /// off, every fogged pixel works its fog out itself).
  void setFogPerVertex(bool allowed);

  /// Whether the resting shadow map is read back when it is redrawn, so that items wholly in its
  /// shadow are drawn with no lookup (default on; GL ES cannot, and keeps the lookups).
  void setShadowDepthReadback(bool allowed);

  /// The smallest render scale.
  static constexpr float kMinRenderScale = 0.25f;
  /// Draws the scene at this fraction of the framebuffer's width and height (kMinRenderScale..1;
  /// anything else is clamped, a non-number is 1) and scales the picture up to fill it.
  void setRenderScale(float scale);
  float renderScale() const;

  /// Of the frame's hidden pixels (RenderFrame::hidden), the rectangle the scene is left out of on
  /// a framebuffer of this size: the largest, clipped to it; none below full render scale or when
  /// it is less than 1 / kMinHiddenShare of the framebuffer.
  static PixelRect hiddenArea(const std::vector<PixelRect>& hidden, glm::ivec2 framebufferPixels, float scale);
  /// Smaller hidden areas are drawn over: the scene drawn in bands round them costs more draws
  /// than the pixels saved (on a software rasteriser, bands round an 80-pixel button cost 0.3 ms).
  static constexpr long long kMinHiddenShare = 8;
  /// The framebuffer less `hidden`, in at most four rectangles.
  static std::vector<PixelRect> bandsAround(const PixelRect& hidden, glm::ivec2 framebufferPixels);

  /// Blocks until GL has finished every command (for timing).
  void finish();

  /// The default framebuffer as drawn so far (the back buffer): call after render(), before the
  /// window's swap. Bottom-left origin like the screen.
  Image capture(glm::ivec2 framebufferPixels) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
