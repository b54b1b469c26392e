#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace platform {

/// Raised when no window or no OpenGL 3.3 core (GL ES 3.0) context can be made; the message says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How the game window opens.
struct WindowOptions {
  std::string title = "52 Doors";
  int width = 1280;         ///< client area (screen coordinates)
  int height = 720;         ///< client area (screen coordinates)
  bool fullscreen = false;  ///< desktop-sized borderless fullscreen
  bool resizable = true;
  bool vsync = true;        ///< ask for a synchronised swap; not every driver honours it
  bool hidden = false;      ///< for tests and benchmarks: never shown
  bool glEs = false;        ///< a GL ES 3.0 context instead (the only kind in a browser)
};

/// The SDL window and its OpenGL 3.3 core (or GL ES 3.0) context (current on the creating thread). Works
/// under a real display, under Xvfb and with SDL_VIDEODRIVER=offscreen (no display at all).
class Window {
 public:
  /// Opens the window and makes its context current; throws WindowError on failure.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size of the default framebuffer in pixels (differs from size() on high-DPI screens).
  glm::ivec2 drawableSize() const;
  /// Size of the client area in screen coordinates.
  glm::ivec2 size() const;

  void setFullscreen(bool fullscreen);
  bool fullscreen() const;

  /// True when the driver accepted a synchronised swap (false under Xvfb and offscreen).
  bool vsyncActive() const;

  /// Presents the back buffer. Read a screenshot before this call.
  void swap();

  /// The GL renderer string, e.g. for the log line at start-up.
  std::string glRenderer() const;

  /// For the input module and the desktop loop (window id, relative mouse mode).
  SDL_Window* sdlWindow() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
