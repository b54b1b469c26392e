/*
 * Builds a working engine out of its parts: component types, scene sections and built-in assets
 * are registered, and the systems are added in a fixed stage order. Callbacks then join the
 * systems: the camera rig queries physics, the UI takes its pointers from input, and the renderer
 * asks the UI which pixels it covers. Several callbacks hold references to systems, so those
 * systems must stay alive and in place while the callbacks can run. The window option decides both
 * whether a renderer exists and which audio output is opened.
 */
#include "platform/app/PlatformSetup.h"

#include "platform/render/Window.h"

#include "platform/ads/AdClient.h"
#include "platform/app/Application.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/CameraTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

/// The fingers of this frame as the UI routes them: a finger that went down and up within the
/// frame still counts as pressed.
std::vector<PointerSample> pointerSamples(const Input& input) {
  std::vector<PointerSample> samples;
  for (const Touch& t : input.touches()) {
    PointerSample s;
    s.id = t.fingerId;
    s.position = t.position;
    s.down = t.phase != TouchPhase::Ended;
    s.releasedThisFrame = t.phase == TouchPhase::Ended;
    // A touch carries a single phase, so a quick tap shows only Ended here; the event list still
    // holds its Began. Such a tap is reported with pressed and released both true and down false.
    for (const FingerEvent& e : input.fingerEvents())
      if (e.fingerId == t.fingerId && e.phase == TouchPhase::Began) s.pressedThisFrame = true;
    // The first touch in the list becomes the primary pointer, so a non-empty result has exactly
    // one.
    s.primary = samples.empty();
    samples.push_back(s);
  }
  return samples;
}

}  // namespace

void installPlatform(Engine& engine, const PlatformOptions& options) {
  // Systems run each stage in the order added: input first so every later stage sees this
  // frame's events; the UI after the renderer so it draws on top.
  Input& input = engine.addSystem<Input>();
  // Without a window a size of 1280 by 720 stands in, and the UI below copies it, so layout works
  // in headless runs too.
  input.setScreenSize(options.window ? options.window->drawableSize() : glm::ivec2(1280, 720));

  registerPhysicsTypes(engine.types());
  addPhysicsSection(engine);
  PhysicsSystem& physics = engine.addSystem<PhysicsSystem>(engine);

  registerAnimationTypes(engine.types());
  addAnimationSections(engine);
  engine.addSystem<AnimationSystem>();

  registerAudioTypes(engine.types());
  addBuiltinSounds(engine.assets());
  // The window takes precedence: loopbackAudio has an effect only when there is none.
  engine.addSystem<AudioSystem>(options.window          ? AudioDevice::openDefault()
                                : options.loopbackAudio ? AudioDevice::openLoopback(44100)
                                                        : AudioDevice::openNone());

  registerRenderTypes(engine.types());
  registerCameraTypes(engine.types());
  addRenderSections(engine);
  addBuiltinMaterials(engine.assets());
  CameraRigSystem& rig = engine.addSystem<CameraRigSystem>();
  rig.setWorld(RigWorld{
      .sphereCast = [&physics](Vec3 origin, Vec3 direction, float radius, float maxDistance, uint32_t mask,
                               ObjectRef ignore) -> std::optional<float> {
        auto hit = physics.sphereCast(origin, radius, direction, maxDistance, mask, TriggerQuery::Ignore, ignore);
        if (!hit) return std::nullopt;
        return hit->distance;
      },
      .sphereOverlap = [&physics](Vec3 centre, float radius, uint32_t mask, ObjectRef ignore) {
        return physics.checkSphere(centre, radius, mask, TriggerQuery::Ignore, ignore);
      }});
  if (options.window) engine.addSystem<RenderSystem>(*options.window);

  registerUiTypes(engine.types());
  UiSystem& ui = engine.addSystem<UiSystem>(UiOptions{.draw = options.window != nullptr});
  ui.setScreenSize(input.screenSize());
  ui.pointerSource = [&input] { return pointerSamples(input); };
  // The lookup finds no renderer in a run without a window, and the hook is then left unset.
  if (auto* render = engine.system<RenderSystem>())
    render->hiddenPixels = [&ui](Engine& e, glm::ivec2 framebuffer) { return ui.opaqueCover(e, framebuffer); };
  ui.projection.worldToScreen = [](const Object& cameraObject, Vec3 world) {
    auto camera = cameraObject.getComponent<Camera>();
    return camera ? Vec2(camera->worldToScreenPoint(world)) : Vec2(world);
  };
  ui.projection.screenToWorld = [](const Object& cameraObject, Vec2 screen, float distance) {
    auto camera = cameraObject.getComponent<Camera>();
    if (!camera) return Vec3(screen, 0);
    Ray ray = camera->screenPointToRay(screen);
    // The ray starts on the near plane; the distance is counted along the view axis.
    float along = glm::dot(ray.direction, cameraObject.transform().forward());
    // Dividing by the cosine turns depth into length along the ray. With a near plane at 0.3,
    // distance 10 and a cosine of 0.5, the ray advances 19.4, which is 9.7 in depth, and 9.7 + 0.3
    // gives 10. A cosine near zero or negative is replaced by 1 to avoid a huge or reversed step.
    return ray.origin + ray.direction * ((distance - camera->nearClipPlane) / (along > 1e-6f ? along : 1.0f));
  };

  engine.addSystem<AdClient>(engine);
  engine.addSystem<Application>();
}

}  // namespace platform
