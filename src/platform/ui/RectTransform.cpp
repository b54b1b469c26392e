/*
 * Derives element rectangles from the canvas downwards and keeps each object's transform in step
 * with them. frameOf climbs to the root canvas, and frameIn applies anchors, size and pivot on the
 * way back down. Data also flows the other way: adopt compares the transform with the position
 * last written and folds a difference into the anchored position, so it runs before layout fields
 * are used or changed. Setters end in relayout, which writes this element's transform and then
 * those of the elements below it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"

namespace platform {

// A pending move has to be adopted under the old anchors, because adopt measures the anchored
// position from them; the same move taken in after the change would give another offset.
void RectTransform::setAnchorMin(Vec2 anchor) {
  adopt();
  anchorMin_ = anchor;
  relayout();
}

void RectTransform::setAnchorMax(Vec2 anchor) {
  adopt();
  anchorMax_ = anchor;
  relayout();
}

void RectTransform::setPivot(Vec2 pivot) {
  adopt();
  pivot_ = pivot;
  relayout();
}

Vec2 RectTransform::anchoredPosition() const {
  adopt();
  return anchoredPosition_;
}

// Adopting first marks a pending move as seen. Otherwise the adopt inside place would replace the
// new position with that move.
void RectTransform::setAnchoredPosition(Vec2 position) {
  adopt();
  anchoredPosition_ = position;
  relayout();
}

void RectTransform::setSizeDelta(Vec2 delta) {
  adopt();
  sizeDelta_ = delta;
  relayout();
}

// With a parent rectangle of (-200,-100)..(200,100), both anchors and the pivot at 0.5, sizeDelta
// 100 and anchoredPosition (10,0), low and high meet at (0,0), the pivot lands at (10,0) and the
// rectangle is (-40,-50)..(60,50).
UiFrame RectTransform::frameIn(const UiFrame& parent) const {
  adopt();
  Vec2 parentSize = parent.rect.size();
  Vec2 low = parent.rect.min + anchorMin_ * parentSize;
  Vec2 high = parent.rect.min + anchorMax_ * parentSize;
  Vec2 size = (high - low) + sizeDelta_;
  Vec2 pivotAt = low + (high - low) * pivot_ + anchoredPosition_;
  UiFrame f;
  f.pivot = pivotAt;
  f.rect.min = pivotAt - size * pivot_;
  f.rect.max = f.rect.min + size;
  return f;
}

std::optional<UiFrame> RectTransform::frameOf(const Object& object) {
  // Only the root canvas ends the climb; a canvas nested in another is laid out like any other
  // object.
  if (auto canvas = object.getComponent<Canvas>(); canvas && Canvas::rootOf(object) == canvas.get())
    return canvas->frame();
  Object* parent = object.transform().parent().get();
  if (!parent) return std::nullopt;
  std::optional<UiFrame> parentFrame = frameOf(*parent);
  if (!parentFrame) return std::nullopt;
  if (auto rect = object.getComponent<RectTransform>()) return rect->frameIn(*parentFrame);
  Vec2 shift(object.transform().localPosition());
  UiFrame f = *parentFrame;
  f.rect.min += shift;
  f.rect.max += shift;
  f.pivot += shift;
  return f;
}

std::optional<UiFrame> RectTransform::canvasFrame() const { return frameOf(object()); }

Vec2 RectTransform::size() const {
  auto f = canvasFrame();
  return f ? f->rect.size() : Vec2(0);
}

UiRect RectTransform::rect() const {
  auto f = canvasFrame();
  if (!f) return {};
  return UiRect{f->rect.min - f->pivot, f->rect.max - f->pivot};
}

Canvas* RectTransform::canvas() const { return Canvas::rootOf(object()); }

UiRect RectTransform::screenRect() const {
  Canvas* c = canvas();
  auto f = canvasFrame();
  if (!c || !f) return {};
  return UiRect{c->unitsToScreen(f->rect.min), c->unitsToScreen(f->rect.max)};
}

std::optional<Vec2> RectTransform::screenPointToLocalPoint(Vec2 screenPixels) const {
  Canvas* c = canvas();
  auto f = canvasFrame();
  if (!c || !f) return std::nullopt;
  return c->screenToUnits(screenPixels) - f->pivot;
}

void RectTransform::adopt() const {
  if (!placed_) return;
  Vec2 local(transform().localPosition());
  ObjectRef parent = transform().parent();
  if (local == written_ && parent == writtenParent_) return;
  written_ = local;
  writtenParent_ = parent;
  std::optional<UiFrame> parentFrame = parent ? frameOf(*parent) : std::nullopt;
  if (!parentFrame) return;
  // The pivot sits where the transform now puts it; the anchored position is measured from the
  // anchor point in the (possibly new) parent.
  Vec2 parentSize = parentFrame->rect.size();
  Vec2 low = parentFrame->rect.min + anchorMin_ * parentSize;
  Vec2 high = parentFrame->rect.min + anchorMax_ * parentSize;
  // For a parent spanning x -200..200 with its pivot at 0, and both anchors at 0, a local x of
  // -150 becomes an anchored x of 0 - 150 + 200 = 50.
  anchoredPosition_ = parentFrame->pivot + local - (low + (high - low) * pivot_);
}

void RectTransform::place() {
  Object* parent = transform().parent().get();
  if (!parent) return;
  std::optional<UiFrame> parentFrame = frameOf(*parent);
  if (!parentFrame) return;
  adopt();
  UiFrame f = frameIn(*parentFrame);
  Vec2 local = f.pivot - parentFrame->pivot;
  Vec3 current = transform().localPosition();
  // Writes only on a real change, and keeps z, which the layout does not own.
  if (Vec2(current) != local) transform().setLocalPosition(Vec3(local, current.z));
  written_ = local;
  writtenParent_ = transform().parent();
  placed_ = true;
}

void RectTransform::placeChildren(Object& object) {
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Object& child = *t.child(i);
    // Elements not yet awake are skipped, but the walk still goes through them and through plain
    // objects to reach elements deeper down.
    if (auto rect = child.getComponent<RectTransform>(); rect && rect->awake_) rect->place();
    placeChildren(child);
  }
}

void RectTransform::relayout() {
  // Before awake the setters only store their fields; awake then places the element once from the
  // final values.
  if (!awake_) return;
  place();
  placeChildren(object());
}

void RectTransform::awake() {
  awake_ = true;
  place();
}

}  // namespace platform
