/*
 * Runs an engine in a window by putting a WindowHost into the FrameDriver's loop. At each step the
 * host drains SDL's queue and answers Run, Wait or Stop; after the engine's frame it captures,
 * then swaps. closed_ and paused_ carry what the events said to that answer, while lastFrameSeen_
 * and screenshotWritten_ carry the screenshot's fate to endRun and the exit code. The host is
 * added before the caller's clients, so its answer comes first and its swap precedes their
 * afterFrame.
 */
#include "platform/app/Desktop.h"

#include <SDL.h>

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"
#include "platform/log/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Swallows a std::logic_error only; any other exception from the flush reaches the caller.
void flushSettings(Engine& engine) {
  try {
    engine.settings().flush();
  } catch (const std::logic_error&) {
    // No store in this run.
  }
}

}  // namespace

bool writeScreenshot(Engine& engine, Window& window, const std::filesystem::path& file) {
  auto* renderer = engine.system<RenderSystem>();
  if (!renderer) {
    logLine("screenshot: nothing renders in this run");
    return false;
  }
  (void)window;
  Image image = renderer->capture();
  std::string error;
  // An empty image skips writePng, so error stays empty and the log line carries no reason.
  if (image.empty() || !image.writePng(file, &error)) {
    logLine("screenshot: cannot write " + file.string() + (error.empty() ? "" : ": " + error));
    return false;
  }
  return true;
}

WindowHost::WindowHost(Engine& engine, Window& window, const DesktopOptions& options)
    : engine_(engine), window_(window), options_(options), input_(engine.system<Input>()) {
  // Leaving here keeps translator_ null, which the other methods read as "no devices". input_ may
  // still be set, so it is not the thing to test.
  if (!options_.devices || !input_) return;
  // Failing pads are only logged; the translator is still made for the other devices.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    logLine(std::string("game pads unavailable: ") + SDL_GetError());
  translator_ = std::make_unique<SdlInputTranslator>(*input_, SdlInputTranslator::policyFromHints());
  setScreenSize();
}

// Defined here because the header only forward-declares SdlInputTranslator, and unique_ptr needs
// the complete type to delete it.
WindowHost::~WindowHost() = default;

// Dereferences input_ and translator_ unchecked, so call it only once the translator exists.
void WindowHost::setScreenSize() {
  glm::ivec2 pixels = window_.drawableSize();
  input_->setScreenSize(pixels);
  if (auto* ui = engine_.system<UiSystem>()) ui->setScreenSize(pixels);
  // The two sizes differ on a scaled display: an 800x600 window with 1600x1200 pixels passes
  // 800x600, while equal sizes pass (0, 0).
  translator_->setWindowSize(window_.size() == pixels ? glm::ivec2(0) : window_.size());
}

void WindowHost::takeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Closing and the background flush come before the translator test, so they also work without
    // devices. Focus changes are skipped there, and paused_ stays false.
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type == SDL_APP_WILLENTERBACKGROUND) flushSettings(engine_);
    if (!translator_) continue;
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Only a real focus change pauses; a window that never had focus (Xvfb) runs on.
          if (options_.pauseOnFocusLoss) paused_ = true;
          input_->post(InputEvent::focusLost());
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: paused_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: setScreenSize(); break;
        default: break;
      }
    }
    translator_->handle(event);
  }
}

FrameVerdict WindowHost::beforeFrame(FramePlan&) {
  takeEvents();
  // Set before the verdicts below, so the sound is muted in the same call that first answers Wait.
  if (translator_)
    if (auto* audio = engine_.system<AudioSystem>()) audio->setFocusMuted(paused_);
  // Tested before paused_, or a window closed while unfocused would wait on instead of ending.
  if (closed_) return FrameVerdict::Stop;
  if (paused_) return FrameVerdict::Wait;
  if (translator_) {
    SDL_SetRelativeMouseMode(input_->cursorLocked() ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input_->cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
  }
  return FrameVerdict::Run;
}

void WindowHost::afterFrame(const FrameDone& frame) {
  lastFrameSeen_ = lastFrameSeen_ || frame.last;
  // The capture has to come before the swap below, while the drawn frame can still be read.
  if (frame.last && !options_.screenshot.empty())
    screenshotWritten_ = writeScreenshot(engine_, window_, options_.screenshot);
  if (options_.finishEachFrame)
    if (auto* renderer = engine_.system<RenderSystem>()) renderer->renderer().finish();
  window_.swap();
}

void WindowHost::endRun() {
  flushSettings(engine_);
  // A write that failed on the last frame has logged its own reason, so this covers only runs that
  // never got that far.
  if (!options_.screenshot.empty() && !screenshotWritten_ && !lastFrameSeen_)
    logLine("screenshot: the run ended before its last frame; nothing was written to " + options_.screenshot.string());
}

Pacing windowPacing(const Window& window, int targetFps) {
  Pacing pacing;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame when it paints; the page must never block in between.
  (void)window;
  (void)targetFps;
  pacing.idleSeconds = 0;
#else
  // With vsync the minimum stays 0 and the swap sets the pace. Otherwise 50 fps gives 0.02 s, and
  // zero or a negative rate counts as 60.
  if (!window.vsyncActive()) pacing.minFrameSeconds = 1.0 / double(targetFps > 0 ? targetFps : 60);
#endif
  pacing.recordedInRealTime = true;
  return pacing;
}

int runDesktop(Engine& engine, Window& window, const DesktopOptions& options,
               std::initializer_list<FrameClient*> clients) {
  // The driver keeps a plain pointer to the host; declared second, it is destroyed first on the
  // desktop path.
  auto host = std::make_unique<WindowHost>(engine, window, options);
  auto driver = std::make_unique<FrameDriver>(engine, FrameTime::realTime(), FrameLimits{options.frames, options.seconds},
                                              windowPacing(window, options.targetFps));
  driver->add(*host);
  for (FrameClient* client : clients) driver->add(*client);
#ifdef __EMSCRIPTEN__
  // The page outlives main(): the loop's parts stay for as long as the browser calls frames.
  host.release();
  // The last argument makes this call unwind the stack instead of returning, so the parts are
  // released from their owners by then.
  emscripten_set_main_loop_arg(
      [](void* loop) {
        // A failure that leaves a frame would otherwise stop the browser's loop for good.
        try {
          if (!static_cast<FrameDriver*>(loop)->step()) emscripten_cancel_main_loop();
        } catch (const std::exception& e) {
          logLine(std::string("frame: ") + e.what());
        }
      },
      driver.release(), 0, true);
  return 0;
#else
  driver->run();
  return host->screenshotFailed() ? 1 : 0;
#endif
}

}  // namespace platform
