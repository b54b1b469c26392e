/*
 * Looks up the scene's settings component, makes one on demand, and copies its fog fields into the
 * renderer's struct. find() only looks, while of() builds on it and adds a holder object when
 * nothing is found.
 */
#include "platform/render/RenderSettings.h"

#include "platform/scene/Engine.h"

namespace platform {

const RenderSettings* RenderSettings::find(const Engine& engine) {
  return static_cast<const RenderSettings*>(engine.live<RenderSettings>().front());
}

RenderSettings& RenderSettings::of(Engine& engine) {
  // The cast only drops the const that find() added: the engine came in non-const.
  if (const RenderSettings* s = find(engine)) return const_cast<RenderSettings&>(*s);
  ObjectRef holder = engine.createObject("RenderSettings");
  return *holder->addComponent<RenderSettings>();
}

FogSettings RenderSettings::fogSettings() const {
  FogSettings f;
  f.enabled = fog;
  f.color = Vec3(fogColor);
  f.mode = fogMode;
  f.density = fogDensity;
  f.startDistance = fogStartDistance;
  f.endDistance = fogEndDistance;
  return f;
}

const char* fogModeName(FogMode mode) {
  switch (mode) {
    case FogMode::Linear: return "Linear";
    case FogMode::Exponential: return "Exponential";
    case FogMode::ExponentialSquared: return "ExponentialSquared";
  }
  return "?";
}

}  // namespace platform
