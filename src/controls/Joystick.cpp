/*
 * Turns a drag over the stick into a 2D value and moves the knob to match. Press and drag both run
 * dragStep, which measures the pointer from the background's centre, restricts the axes and lets
 * HandleInput apply the dead zone and rim; release zeroes the value and the knob. start must run
 * before the first drag, because it finds the canvas that dragStep uses. Snapping happens only on
 * reading, so input keeps the unsnapped value.
 */
#include "controls/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }
void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

void Joystick::start() {
  handleRange = std::abs(handleRange);
  deadZone = std::abs(deadZone);
  baseRect = getComponent<RectTransform>();
  canvas = nullptr;
  // Walks up from the stick's own object and stops at the nearest canvas.
  for (Object* o = &object(); o; o = o->transform().parent().get())
    if (auto c = o->getComponent<Canvas>()) {
      canvas = c;
      break;
    }
  if (!canvas) logLine("The Joystick is not placed inside a canvas");
  background->setPivot({0.5f, 0.5f});
  handle->setAnchorMin({0.5f, 0.5f});
  handle->setAnchorMax({0.5f, 0.5f});
  handle->setPivot({0.5f, 0.5f});
  handle->setAnchoredPosition({0.0f, 0.0f});
}

void Joystick::dragStep(const PointerEvent& event) {
  cam = canvas->eventCamera();
  const Vec3 world = background->transform().position();
  const Vec2 centre = cam ? Vec2(cam->getComponent<Camera>()->worldToScreenPoint(world)) : Vec2(world);
  const Vec2 radius = background->size() * 0.5f;
  // Radius times scale factor is the radius in pixels: a base 100 units wide at scale 2 has a
  // 100-pixel radius, so a pointer 50 pixels to the right gives x = 0.5.
  input = (event.position - centre) / (radius * canvas->scaleFactor());
  // Done before the length is taken, so the dropped axis counts towards neither the dead zone nor
  // the rim.
  if (axisOptions == int(AxisOptions::Horizontal)) input.y = 0;
  if (axisOptions == int(AxisOptions::Vertical)) input.x = 0;
  const float magnitude = glm::length(input);
  HandleInput(magnitude, magnitude > 1e-5f ? input / magnitude : Vec2(0.0f));
  handle->setAnchoredPosition(input * radius * handleRange);
}

void Joystick::HandleInput(float magnitude, Vec2 normalised) {
  if (magnitude <= deadZone) input = Vec2(0.0f);
  else if (magnitude > 1) input = normalised;
}

void Joystick::onPointerUp(PointerEvent&) {
  input = Vec2(0.0f);
  handle->setAnchoredPosition({0.0f, 0.0f});
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0) return value;
  const float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions != int(AxisOptions::Both)) return sign;
  const float length = glm::length(input);
  // The angle is measured from straight up, 0 to 180 degrees on either side, so the sign has to
  // supply left or right.
  const float angle = length > 0 ? glm::degrees(std::acos(std::clamp(input.y / length, -1.0f, 1.0f))) : 0.0f;
  // An input of (0.3, 0.9) lies about 18 degrees from up, so x snaps to 0 and y to 1.
  if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPixels) const {
  const std::optional<Vec2> local = baseRect->screenPointToLocalPoint(screenPixels);
  if (!local) return Vec2(0.0f);
  const Vec2 size = baseRect->size();
  return *local - background->anchorMax() * size + baseRect->pivot() * size;
}
