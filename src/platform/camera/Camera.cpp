/*
 * Picks the main camera and the drawing camera by scanning the engine's active cameras, and turns
 * a camera's transform and lens fields into a CameraView that does the projection maths. Both
 * searches start afresh on each call, and each conversion builds a new view, so a moved object or
 * changed field counts at once.
 */
#include "platform/camera/Camera.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {

Ref<Camera> Camera::main(const Engine& engine) {
  // The first object so tagged (in creation order) with an enabled camera; its first such camera.
  Camera* best = nullptr;
  for (Component* c : engine.active<Camera>().items()) {
    const Object& o = c->object();
    if (o.tag != "MainCamera" || o.isBeingDestroyed() || !c->enabled() || !o.activeInHierarchy()) continue;
    // Strictly smaller, so a second camera on the same object, whose creation order is equal, does
    // not replace the first one met.
    if (!best || o.creationOrder() < best->object().creationOrder()) best = static_cast<Camera*>(c);
  }
  return best ? best->selfRef<Camera>() : nullptr;
}

Ref<Camera> Camera::drawing(const Engine& engine) {
  const Ref<Camera> mainCamera = main(engine);
  Camera* best = nullptr;
  for (Component* c : engine.active<Camera>().items()) {
    auto* camera = static_cast<Camera*>(c);
    if (!camera->isActiveAndEnabled()) continue;
    // With three cameras of depth 0 and the second being main, the first is taken, main replaces
    // it, and the third cannot displace main.
    if (!best || camera->depth > best->depth ||
        (camera->depth == best->depth && camera == mainCamera.get() && best != camera))
      best = camera;
  }
  return best ? best->selfRef<Camera>() : nullptr;
}

glm::ivec2 Camera::screenSize(const Engine& engine) {
  if (const Input* input = engine.system<Input>()) {
    const glm::ivec2 size = input->screenSize();
    // A zero side falls through to the default.
    if (size.x > 0 && size.y > 0) return size;
  }
  return {1280, 720};
}

CameraView Camera::view(glm::vec2 viewportPixels) const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfViewDegrees = std::clamp(fieldOfView, 0.01f, 179.0f);
  v.nearClip = std::max(nearClipPlane, 1e-4f);
  // Uses the near plane already clamped above: near 0.3 with far 0.1 gives far 0.3003.
  v.farClip = std::max(farClipPlane, v.nearClip * 1.001f);
  v.viewportPixels = viewportPixels;
  return v;
}

CameraView Camera::view() const { return view(glm::vec2(screenSize(engine()))); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return view().worldToScreen(world); }

Ray Camera::screenPointToRay(Vec2 screen) const { return view().screenPointToRay(screen); }

}  // namespace platform
