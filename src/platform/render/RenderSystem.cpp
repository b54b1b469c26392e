/*
 * Turns the scene's components into a RenderFrame once per render stage and hands it to the
 * Renderer, after choosing the render scale. The frame object is reused, so each build first
 * empties what the last one left. A requested screenshot forces full scale in the render stage and
 * is written in endFrame, once everything else has drawn.
 */
#include "platform/render/RenderSystem.h"

#include <chrono>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

namespace platform {

RenderSystem::RenderSystem(Window& window) : window_(window), renderer_(std::make_unique<Renderer>()) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::buildFrame(const Engine& engine, glm::vec2 viewportPixels, RenderFrame& frame) {
  frame.items.clear();
  frame.light.reset();
  const RenderSettings* settings = RenderSettings::find(engine);
  // Stands in when the scene has no settings object, so that building a frame never adds one to
  // the scene.
  const RenderSettings defaults;
  const RenderSettings& s = settings ? *settings : defaults;
  frame.fog = s.fogSettings();
  frame.ambient = Vec3(s.ambientLight);

  const Ref<Camera> camera = Camera::drawing(engine);
  if (!camera) {
    frame.clearColor = {0, 0, 0, 1};
    return false;
  }
  frame.camera = camera->view(viewportPixels);
  frame.clearColor = camera->backgroundColor;

  for (Component* c : engine.active<MeshRenderer>().items()) {
    auto* r = static_cast<MeshRenderer*>(c);
    if (r->material && r->isActiveAndEnabled()) {
      // Packs the handle into one 64-bit key: generation 1 with index 5 gives 4294967301. The cast
      // comes before the shift, which would otherwise be done in the narrower type.
      const Handle h = r->handle();
      frame.items.push_back({r->mesh, r->material.get(), r->transform().worldMatrix(), r->castShadows,
                             uint64_t(h.generation) << 32 | h.index});
    }
  }
  for (Component* c : engine.active<Light>().items()) {
    auto* l = static_cast<Light*>(c);
    if (!l->isActiveAndEnabled()) continue;
    DirectionalLight light;
    light.direction = l->transform().forward();
    light.color = Vec3(l->color);
    light.intensity = l->intensity;
    light.shadows = l->shadows;
    frame.light = light;
    break;
  }
  return true;
}

float RenderSystem::chooseScale(Engine& engine) {
  const auto now = std::chrono::steady_clock::now();
  const double frameSeconds = lastRender_ ? std::chrono::duration<double>(now - *lastRender_).count() : 0.0;
  // Updated even when the scale is fixed, so that switching to the automatic scale does not start
  // with a long false frame time. The very first frame passes 0, which AutoRenderScale leaves out
  // of its average.
  lastRender_ = now;
  // A screenshot shows the picture at full resolution, whatever the setting.
  if (screenshot_) return 1.0f;
  const float wanted = engine.config().dataDir.empty() ? 1.0f : engine.settings().getFloat(kRenderScaleKey, 1.0f);
  // Zero and negative settings fall through to the automatic scale. A value that is not finite is
  // passed on, and Renderer::setRenderScale turns it into 1.
  if (wanted > 0.0f || !std::isfinite(wanted)) return wanted;
  return autoScale_.update(frameSeconds);
}

void RenderSystem::render(Engine& engine) {
  const glm::ivec2 size = window_.drawableSize();
  renderer_->setRenderScale(chooseScale(engine));
  // buildFrame stands first so that it runs every frame; the flag only limits the message to once
  // in this system's life.
  if (!buildFrame(engine, glm::vec2(size), frame_) && !warnedNoCamera_) {
    logLine("render: no active camera; the picture stays empty");
    warnedNoCamera_ = true;
  }
  frame_.hidden.clear();
  if (hiddenPixels) frame_.hidden = hiddenPixels(engine, size);
  renderer_->render(frame_, size);
}

void RenderSystem::endFrame(Engine&) {
  // After every render hook (the screen UI draws after the scene), before the window's swap.
  if (screenshot_) {
    screenshotError_.clear();
    if (!capture().writePng(*screenshot_, &screenshotError_)) logLine("screenshot: " + screenshotError_);
    else logDebug("screenshot: " + screenshot_->string());
    // Cleared after a failure too, so a bad path is tried once and not on every frame.
    screenshot_.reset();
  }
}

void RenderSystem::requestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }

Image RenderSystem::capture() const { return renderer_->capture(window_.drawableSize()); }

}  // namespace platform
