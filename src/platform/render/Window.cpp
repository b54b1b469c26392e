#include "platform/render/Window.h"

#include <SDL.h>
#include "platform/render/Gl.h"

#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log/Log.h"

namespace platform {
namespace {

/// A frame the GPU has not finished after this long is not waited for any longer (ns).
constexpr GLuint64 kFrameWaitLimitNs = 1'000'000'000;

/// A software GL driver allocates and frees about a megabyte of command memory every frame. By
/// default the C library gives the freed top of the heap back to the system at once, and the next
/// frame faults the same memory in again page by page: some 200 faults, half a millisecond, on
/// every frame. The heap keeps this much freed memory instead, and serves blocks up to
/// kHeapBlockLimit from it rather than from fresh mappings.
constexpr int kKeptFreeHeap = 64 << 20;
constexpr int kHeapBlockLimit = 8 << 20;

void keepFreedHeap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap);
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
#endif
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  bool videoInitialised = false;
  /// Marks the end of the frame swapped last, so the next swap can wait for it.
  GLsync lastFrame = nullptr;

  ~Impl() {
    if (lastFrame) glDeleteSync(lastFrame);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  keepFreedHeap();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
  impl_->videoInitialised = true;

#ifdef __EMSCRIPTEN__
  const bool es = true;
#else
  const bool es = options.glEs;
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int width = options.width > 0 ? options.width : 1280;
  int height = options.height > 0 ? options.height : 720;
  SDL_DisplayMode desktop;
  if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Without a window manager nobody grows a window to full screen; SDL would still report the
    // desktop's size and the game would draw for it into a window of the asked size.
    width = desktop.w;
    height = desktop.h;
    flags |= SDL_WINDOW_BORDERLESS;
  }
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!impl_->window) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());

  impl_->context = SDL_GL_CreateContext(impl_->window);
  const std::string wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (!impl_->context)
    throw WindowError("cannot create an " + wanted + " context: " + SDL_GetError());
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < (es ? 30 : 33))
    throw WindowError(wanted + " is needed, the driver offers " +
                      std::to_string(epoxy_gl_version() / 10) + "." +
                      std::to_string(epoxy_gl_version() % 10));
#endif

  // The offscreen driver accepts a swap interval but has no display to wait for: its swaps
  // return at once, so the loop must pace itself there.
  const bool hasDisplay = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0;
  impl_->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0 && hasDisplay;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() = default;

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logLine(std::string("window: cannot change fullscreen: ") + SDL_GetError());
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::vsyncActive() const { return impl_->vsync; }

void Window::swap() {
#ifdef __EMSCRIPTEN__
  // WebGL allows no wait on a fence from the page, and the browser queues no frames of its own
  // behind the one it shows.
  SDL_GL_SwapWindow(impl_->window);
#else
  // At most one frame queued behind the one being swapped: a driver whose swap does not block
  // (offscreen, some software ones) would otherwise let the commands and buffers of every frame
  // pile up unexecuted.
  if (impl_->lastFrame) {
    glClientWaitSync(impl_->lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
    glDeleteSync(impl_->lastFrame);
  }
  SDL_GL_SwapWindow(impl_->window);
  impl_->lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

std::string Window::glRenderer() const {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "unknown";
}

SDL_Window* Window::sdlWindow() const { return impl_->window; }

}  // namespace platform
