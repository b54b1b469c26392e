/*
 * Flies a camera from input: each update adds the look axes to the stored pitch and yaw, rebuilds
 * the rotation from them, then moves along that new rotation. The stored angles are the source of
 * truth, so a rotation set elsewhere after start is overwritten, and roll is always 0.
 */
#include "platform/render/DemoFlyCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"

namespace platform {

void DemoFlyCamera::start() {
  // Euler angles come back in [0, 360): bring pitch to -180..180 so the clamp below holds.
  const Vec3 e = transform().eulerAngles();
  // A pitch of 350 becomes -10; left as it was, the clamp in update would force it to 89.
  pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
  yaw_ = e.y;
}

void DemoFlyCamera::update() {
  const Input* input = engine().system<Input>();
  if (!input) return;
  if (input->keyPressed(Key::F)) {
    RenderSettings& settings = RenderSettings::of(engine());
    settings.fog = !settings.fog;
  }
  yaw_ = wrapDegrees(yaw_ + input->axis(InputAxis::MouseX) * lookDegreesPerUnit);
  // "Mouse Y" grows upward and a positive pitch looks down.
  pitch_ = std::clamp(pitch_ - input->axis(InputAxis::MouseY) * lookDegreesPerUnit, -89.0f, 89.0f);
  const Quat rotation = eulerToQuat({pitch_, yaw_, 0.0f});
  transform().setRotation(rotation);

  const bool fast = input->keyHeld(Key::LeftShift) || input->keyHeld(Key::RightShift);
  const float rise = (input->keyHeld(Key::E) ? 1.0f : 0.0f) - (input->keyHeld(Key::Q) ? 1.0f : 0.0f);
  // Rise is added along kUp without the rotation, so Q and E ignore the view's tilt.
  const Vec3 move = rotation * kForward * input->axis(InputAxis::Vertical) +
                    rotation * kRight * input->axis(InputAxis::Horizontal) + kUp * rise;
  const float step = speed * (fast ? 3.0f : 1.0f) * engine().time().deltaTime();
  transform().setPosition(transform().position() + move * step);
}

}  // namespace platform
