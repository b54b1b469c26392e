#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::setReferenceResolution(Vec2 size) {
  if (!(size.x > 0 && size.y > 0)) throw FieldError("a reference resolution needs two positive sides");
  reference_ = size;
}

void Canvas::setMatchWidthOrHeight(float match) {
  if (!(match >= 0 && match <= 1)) throw FieldError("matchWidthOrHeight is 0..1");
  match_ = match;
}

Vec2 Canvas::screenSize() const {
  const UiSystem* ui = engine().system<UiSystem>();
  return ui ? Vec2(ui->screenSize()) : reference_;
}

float Canvas::scaleFactor() const {
  Vec2 screen = screenSize();
  if (!(screen.x > 0 && screen.y > 0)) return 1;
  // Interpolating the logarithms keeps the scale halfway between the two ratios in a geometric
  // sense: a screen twice as wide and half as high keeps scale 1 at 0.5.
  float byWidth = std::log2(screen.x / reference_.x);
  float byHeight = std::log2(screen.y / reference_.y);
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

UiFrame Canvas::frame() const {
  Vec2 half = sizeInUnits() * 0.5f;
  return UiFrame{UiRect{-half, half}, Vec2(0)};
}

Vec2 Canvas::unitsToScreen(Vec2 canvasUnits) const { return screenSize() * 0.5f + canvasUnits * scaleFactor(); }

Vec2 Canvas::screenToUnits(Vec2 screenPixels) const {
  return (screenPixels - screenSize() * 0.5f) / scaleFactor();
}

ObjectRef Canvas::eventCamera() const {
  return renderMode == CanvasMode::Camera && worldCamera ? worldCamera : ObjectRef();
}

Canvas* Canvas::rootOf(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* o = &object; o; o = o->transform().parent().get())
    if (auto c = o->getComponent<Canvas>()) found = c.get();
  return found;
}

void Canvas::awake() {
  // A canvas inside another one is laid out as a plain element of the outer one.
  if (rootOf(object()) == this) sync();
}

void Canvas::sync() {
  Vec2 screen = screenSize();
  float scale = scaleFactor();
  Vec3 position(screen * 0.5f, 0);
  Quat rotation(1, 0, 0, 0);
  Vec3 scaleVector(scale, scale, 1);
  const UiSystem* ui = engine().system<UiSystem>();
  Object* camera = eventCamera().get();
  if (camera && ui && ui->projection.screenToWorld) {
    // The plane faces the camera and fills its view: one canvas pixel spans the world distance
    // between two neighbouring screen pixels at that depth.
    Vec3 centre = ui->projection.screenToWorld(*camera, screen * 0.5f, planeDistance);
    Vec3 right = ui->projection.screenToWorld(*camera, screen * 0.5f + Vec2(1, 0), planeDistance);
    float worldPerPixel = glm::length(right - centre);
    position = centre;
    rotation = camera->transform().rotation();
    scaleVector = Vec3(scale * worldPerPixel, scale * worldPerPixel, scale * worldPerPixel);
  }
  Transform& t = transform();
  bool moved = !placedScreen_ || position != placedPosition_ || rotation != placedRotation_ ||
               scaleVector != placedScaleVector_ || t.position() != placedPosition_;
  if (moved) {
    t.setPosition(position);
    t.setRotation(rotation);
    t.setLocalScale(scaleVector);
    placedPosition_ = position;
    placedRotation_ = rotation;
    placedScaleVector_ = scaleVector;
  }
  bool resized = !placedScreen_ || *placedScreen_ != screen || placedScale_ != scale;
  placedScreen_ = screen;
  placedScale_ = scale;
  if (resized) RectTransform::placeChildren(object());
}

}  // namespace platform
