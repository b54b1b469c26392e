#pragma once

// The benchmarked scene: the demo room with rows of crates, drawn through the engine's whole
// render path (components gathered, culled, batched, drawn) into an offscreen window.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/CameraTypes.h"
#include "platform/render/DemoRoom.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

namespace bench_support {

/// One window for the whole process; SDL_VIDEODRIVER defaults to offscreen (no display needed).
inline platform::Window& benchWindow(glm::ivec2 size) {
  static std::unique_ptr<platform::Window> window = [&] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    options.hidden = true;
    options.vsync = false;
    return std::make_unique<platform::Window>(options);
  }();
  return *window;
}

/// What the demo room's scene needs of an engine before it is loaded: its types, sections,
/// materials and the camera rig.
inline void prepareDemoRoomEngine(platform::Engine& engine) {
  platform::registerCameraTypes(engine.types());
  platform::registerRenderTypes(engine.types());
  platform::addRenderSections(engine);
  platform::addBuiltinMaterials(engine.assets());
  engine.addSystem<platform::CameraRigSystem>();
}

/// The demo room with `crates` crates, loaded into `engine`.
inline void loadDemoRoom(platform::Engine& engine, int crates) {
  engine.loadSceneText("demo-room.json", platform::DemoRoom::sceneText(crates), "Demo");
}

struct BenchRoom {
  platform::Engine engine;
  platform::RenderSystem* render = nullptr;

  BenchRoom(platform::Window& window, int crates, bool shadows, bool fog) {
    prepareDemoRoomEngine(engine);
    render = &engine.addSystem<platform::RenderSystem>(window);
    loadDemoRoom(engine, crates);
    engine.find("Sun")->getComponent<platform::Light>()->shadows = shadows;
    platform::RenderSettings::of(engine).fog = fog;
  }

  /// How long the last frame() took before it waited for GL (ms): the game's own thread, with
  /// the work a software driver does on it as the draws are made (vertices, triangle set-up).
  double lastSubmitMs = 0.0;

  /// One engine frame with its render stage, waiting until GL has drawn it.
  void frame() {
    const auto start = std::chrono::steady_clock::now();
    engine.frame(1.0 / 60.0, 0);
    lastSubmitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    render->renderer().finish();
  }
};

}  // namespace bench_support
