#include "platform/app/Desktop.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"
#include "platform/log/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/FrameClock.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setScreenSize(Engine& engine, Window& window, SdlInputTranslator& translator) {
  glm::ivec2 pixels = window.drawableSize();
  if (auto* input = engine.system<Input>()) input->setScreenSize(pixels);
  if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(pixels);
  translator.setWindowSize(window.size() == pixels ? glm::ivec2(0) : window.size());
}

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
  if (image.empty() || !image.writePng(file, &error)) {
    logLine("screenshot: cannot write " + file.string() + (error.empty() ? "" : ": " + error));
    return false;
  }
  return true;
}

int runDesktop(Engine& engine, Window& windowRef, const DesktopOptions& options) {
  Window* window = &windowRef;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    logLine(std::string("game pads unavailable: ") + SDL_GetError());
  Input& input = *engine.system<Input>();
  SdlInputTranslator translator(input, SdlInputTranslator::policyFromHints());
  setScreenSize(engine, *window, translator);

  FrameClock clock(steadySeconds);
  const double frameBudget = 1.0 / double(options.targetFps > 0 ? options.targetFps : 60);
  bool running = true;
  bool paused = false;
  long long frames = 0;
  double gameSeconds = 0;
  clock.tick();
  while (running) {
    double frameStart = steadySeconds();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_APP_WILLENTERBACKGROUND) flushSettings(engine);
      if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Only a real focus change pauses; a window that never had focus (Xvfb) runs on.
            if (options.pauseOnFocusLoss) paused = true;
            input.post(InputEvent::focusLost());
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (paused) clock.restart();
            paused = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: setScreenSize(engine, *window, translator); break;
          default: break;
        }
      }
      translator.handle(event);
    }
    if (auto* audio = engine.system<AudioSystem>()) audio->setFocusMuted(paused);
    if (!running) break;
    if (paused) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      continue;
    }
    if (options.beforeFrame && !options.beforeFrame()) break;

    SDL_SetRelativeMouseMode(input.cursorLocked() ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    FrameClock::Frame f = clock.tick();
    engine.frame(f.seconds, f.physicsSteps);
    ++frames;
    gameSeconds += f.seconds;
    bool last = (options.frames >= 0 && frames >= options.frames) ||
                (options.seconds >= 0 && gameSeconds + 1e-9 >= options.seconds);
    if (last && !options.screenshot.empty()) writeScreenshot(engine, *window, options.screenshot);
    window->swap();
    if (last) break;
    if (!window->vsyncActive()) {
      double spare = frameBudget - (steadySeconds() - frameStart);
      if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
    }
  }
  flushSettings(engine);
  return 0;
}

}  // namespace platform
