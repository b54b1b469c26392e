/*
 * Turns per-frame pointer samples into down, up, click and drag hooks on UI components. A press
 * that hits an element creates a capture, which fixes the objects that later events of that
 * pointer go to; moves and the release then work from the capture. Within one sample the order is
 * press, move, release, so a quick tap can pass through all of them in a single frame. Hooks run
 * arbitrary component code, so captures are copied or looked up again around them.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace platform {

namespace {

bool handles(const Component& c, PointerHandler kind) {
  return (c.pointerHandlers() & kind) != 0 && c.isActiveAndEnabled();
}

const char* hookName(PointerHandler kind) {
  switch (kind) {
    case kPointerDown: return "onPointerDown";
    case kPointerUp: return "onPointerUp";
    case kPointerClick: return "onPointerClick";
    case kBeginDrag: return "onBeginDrag";
    case kDrag: return "onDrag";
    case kEndDrag: return "onEndDrag";
  }
  return "pointer";
}

void callHook(Component& c, PointerHandler kind, PointerEvent& e) {
  switch (kind) {
    case kPointerDown: c.onPointerDown(e); break;
    case kPointerUp: c.onPointerUp(e); break;
    case kPointerClick: c.onPointerClick(e); break;
    case kBeginDrag: c.onBeginDrag(e); break;
    case kDrag: c.onDrag(e); break;
    case kEndDrag: c.onEndDrag(e); break;
  }
}

}  // namespace

// Climbs from the start object to the root and returns the nearest object with an enabled
// component for this kind, or null. A press on a button's label thus finds the button.
ObjectRef pointerHandlerFor(ObjectRef start, PointerHandler kind) {
  for (Object* o = start.get(); o; o = o->transform().parent().get())
    for (const auto& c : o->components())
      if (handles(*c, kind)) return o->ref();
  return nullptr;
}

void deliverPointerEvent(Engine& engine, ObjectRef target, PointerHandler kind, PointerEvent& event) {
  Object* o = target.get();
  if (!o) return;
  // A hook may add or remove components: take handles first, check each before its call.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : o->components())
    if (handles(*c, kind)) receivers.push_back(c->selfRef<Component>());
  for (Ref<Component>& r : receivers) {
    Component* c = r.get();
    // Checked again because an earlier receiver's hook may have destroyed or disabled this one.
    if (!c || !handles(*c, kind)) continue;
    engine.call(*c, hookName(kind), [&] { callHook(*c, kind, event); });
  }
}

PointerRouter::Capture* PointerRouter::find(int id) {
  for (Capture& c : captures_)
    if (c.id == id) return &c;
  return nullptr;
}

// The delta is measured from the capture's last position, so callers must build the event before
// they update that position.
PointerEvent PointerRouter::eventFor(const Capture& capture, Vec2 position, ObjectRef currentHit) const {
  PointerEvent e;
  e.pointerId = capture.id;
  e.position = position;
  e.delta = position - capture.lastPosition;
  e.pressPosition = capture.pressPosition;
  e.pressCamera = capture.camera;
  e.pressHit = capture.hit;
  e.currentHit = currentHit;
  e.dragging = capture.dragging;
  return e;
}

void PointerRouter::route(Engine& engine, const std::vector<PointerSample>& samples, const HitTest& hitTest,
                          float dragThreshold) {
  // A held finger missing from the samples was lost (focus change, cancelled touch): end it.
  for (size_t i = 0; i < captures_.size();) {
    int id = captures_[i].id;
    bool present = std::any_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.id == id; });
    if (present) {
      ++i;
      continue;
    }
    // The capture is copied and erased before its hooks run, so they cannot find it still held.
    // The index stays put because the next capture slides into this slot.
    Capture lost = captures_[i];
    captures_.erase(captures_.begin() + long(i));
    release(engine, lost, lost.lastPosition, hitTest, true);
  }
  for (const PointerSample& s : samples) {
    if (s.pressedThisFrame) {
      // A new press from a pointer that is still captured ends the old press first, as cancelled,
      // so it gives an up but no click.
      if (Capture* stale = find(s.id)) {
        Capture old = *stale;
        std::erase_if(captures_, [&](const Capture& c) { return c.id == s.id; });
        release(engine, old, old.lastPosition, hitTest, true);
      }
      press(engine, s, hitTest);
    }
    // Moving before releasing lets a drag receive the final position. Right after a press the
    // positions are equal, so no move follows.
    if (Capture* c = find(s.id); c && s.position != c->lastPosition) move(engine, *c, s.position, hitTest, dragThreshold);
    if (s.releasedThisFrame || !s.down) {
      if (Capture* c = find(s.id)) {
        Capture done = *c;
        std::erase_if(captures_, [&](const Capture& x) { return x.id == s.id; });
        release(engine, done, s.position, hitTest, false);
      }
    }
  }
}

void PointerRouter::press(Engine& engine, const PointerSample& sample, const HitTest& hitTest) {
  Hit hit = hitTest(sample.position);
  // A press over empty screen leaves no capture, so the pointer's later samples do nothing, even
  // if it slides onto an element.
  if (!hit.element) return;
  Capture c;
  c.id = sample.id;
  c.pressPosition = sample.position;
  c.lastPosition = sample.position;
  c.camera = hit.camera;
  c.hit = hit.element;
  // Every kind is resolved at the press: later events follow the finger, not what lies under it.
  c.upTarget = pointerHandlerFor(hit.element, kPointerUp);
  c.clickTarget = pointerHandlerFor(hit.element, kPointerClick);
  c.beginDragTarget = pointerHandlerFor(hit.element, kBeginDrag);
  c.dragTarget = pointerHandlerFor(hit.element, kDrag);
  c.endDragTarget = pointerHandlerFor(hit.element, kEndDrag);
  ObjectRef downTarget = pointerHandlerFor(hit.element, kPointerDown);
  // Stored before the down hook runs; the event is built from the local copy.
  captures_.push_back(c);
  PointerEvent e = eventFor(c, sample.position, hit.element);
  deliverPointerEvent(engine, downTarget, kPointerDown, e);
}

void PointerRouter::move(Engine& engine, Capture& capture, Vec2 position, const HitTest& hitTest, float dragThreshold) {
  bool canDrag = capture.beginDragTarget || capture.dragTarget || capture.endDragTarget;
  // Without a drag handler the hit test is skipped and only the position is kept.
  if (!canDrag) {
    capture.lastPosition = position;
    return;
  }
  // The id is copied because a hook that changes the capture list can leave the reference
  // dangling.
  int id = capture.id;
  ObjectRef current = hitTest(position).element;
  // The distance is taken from the press point, so slow movement adds up: with a threshold of 10,
  // a press at (100, 100) starts dragging at (106, 108).
  if (!capture.dragging && glm::length(position - capture.pressPosition) >= dragThreshold) {
    capture.dragging = true;
    PointerEvent e = eventFor(capture, position, current);
    deliverPointerEvent(engine, capture.beginDragTarget, kBeginDrag, e);
  }
  // The hook may have pressed or lifted fingers through code; look the capture up again.
  Capture* c = find(id);
  if (!c) return;
  if (c->dragging) {
    PointerEvent e = eventFor(*c, position, current);
    // Updated before the hook, after which the pointer may no longer be valid.
    c->lastPosition = position;
    deliverPointerEvent(engine, c->dragTarget, kDrag, e);
  } else {
    c->lastPosition = position;
  }
}

void PointerRouter::release(Engine& engine, Capture& capture, Vec2 position, const HitTest& hitTest, bool cancelled) {
  ObjectRef current = hitTest(position).element;
  PointerEvent e = eventFor(capture, position, current);
  deliverPointerEvent(engine, capture.upTarget, kPointerUp, e);
  // A click needs the release to resolve to the same handler as the press, so sliding from a
  // button's label to its icon still clicks, while releasing outside does not. The up hook has
  // already run, so a button it disabled gets no click.
  if (!cancelled && capture.clickTarget && pointerHandlerFor(current, kPointerClick) == capture.clickTarget) {
    PointerEvent click = eventFor(capture, position, current);
    deliverPointerEvent(engine, capture.clickTarget, kPointerClick, click);
  }
  // A drag that began is ended even when the press was cancelled, so the target can finish its
  // work.
  if (capture.dragging) {
    PointerEvent end = eventFor(capture, position, current);
    deliverPointerEvent(engine, capture.endDragTarget, kEndDrag, end);
  }
}

}  // namespace platform
