#include "controls/FpsCamera.h"

#include <algorithm>
#include <cmath>

#include "controls/ButtonPointer.h"
#include "overlay/PlayerUI.h"
#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "state/Core.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {

constexpr float kDefaultSensitivity = 0.3f;
constexpr float kPitchLimit = 80.0f;
/// The third-person orbit stays between level and this far down (degrees).
constexpr float kOrbitPitchMax = 60.0f;

/// Degrees a unit of a pointer-motion axis turns: faster than a finger, never still at the
/// slider's lowest setting.
float axisDegrees(float axis) { return axis * (FpsCamera::Sensitivity * 5.0f + 2.0f); }

/// The signed difference from `from` to `to` the shorter way round, in (-180, 180].
float deltaAngle(float from, float to) {
  const float t = to - from;
  float r = std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (r > 180.0f) r -= 360.0f;
  return r;
}

/// Sets the local angles to (local pitch clamped between `min` and `max`, y, 0). The local pitch,
/// not the world one: in third person the head above the view is tilted too, and copying the
/// world pitch down would add that tilt again every frame.
void clampPitch(Transform& t, float min, float max, float y) {
  t.setLocalEulerAngles({FpsCamera::ClampAngle(t.localEulerAngles().x, min, max), y, 0.0f});
}

void pitchBy(Transform& t, float degrees) {
  Vec3 angles = t.localEulerAngles();
  angles.x -= degrees;
  t.setLocalEulerAngles(angles);
}

}  // namespace

float FpsCamera::ClampAngle(float value, float min, float max) {
  const float dMin = deltaAngle(value, min);
  const float dMax = deltaAngle(value, max);
  if (dMin < 0.0f && dMax > 0.0f) return value;
  return std::abs(dMin) < std::abs(dMax) ? min : max;
}

void FpsCamera::start() {
  Sensitivity = kDefaultSensitivity;
  SettingsStore& store = engine().settings();
  if (store.hasKey(keys::kSensivity)) {
    const float stored = store.getFloat(keys::kSensivity);
    // Through the slider, so its change handler stores and applies the value as a drag would.
    Core::I->_playerUI->_sensivity->setValue(stored);
    Sensitivity = stored;
  }
}

void FpsCamera::update() {
  const Input& input = *engine().system<Input>();
  const std::string& tag = object().tag;
  const bool view = tag == tags::kLookTarget;
  Transform& t = transform();

  const float mouseY = input.axis(InputAxis::MouseY);
  if (view && mouseY != 0.0f) {
    lookVer = axisDegrees(mouseY);
    pitchBy(t, lookVer);
    clampPitch(t, -kPitchLimit, kPitchLimit, 0.0f);
  }

  const bool third = Core::I->_playerUI->_cameraThird;
  if (view && third) {
    const Vec2 d = fixedtouch->touchDist;
    t.setLocalRotation(t.localRotation() * angleAxis(d.x * Sensitivity, kUp));
    t.setLocalRotation(t.localRotation() * angleAxis(-(d.y * Sensitivity), kRight));
    clampPitch(t, 0.0f, kOrbitPitchMax, t.localEulerAngles().y);
  }
  // In third person the body keeps its heading and the first-person pitch is off.
  if (third) return;

  if (view && fixedtouch->pressed) {
    LookUp();
    return;
  }
  if (tag == tags::kPlayer) lookHorF();
}

void FpsCamera::LookUp() {
  lookVer = fixedtouch->touchDist.y * Sensitivity;
  pitchBy(transform(), lookVer);
  clampPitch(transform(), -kPitchLimit, kPitchLimit, 0.0f);
}

void FpsCamera::lookHorF() {
  const float mouseX = engine().system<Input>()->axis(InputAxis::MouseX);
  if (mouseX != 0.0f) lookHor += axisDegrees(mouseX);
  else lookHor += fixedtouch->touchDist.x * Sensitivity;
  transform().setLocalEulerAngles({0.0f, lookHor, 0.0f});
}
