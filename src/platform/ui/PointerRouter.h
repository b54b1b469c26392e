#pragma once

#include <functional>
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerSample.h"

namespace platform {

class Engine;

/// Turns pointer samples into UI events. Keeps, per finger, the objects that took its press, so
/// that finger's drag and release reach them wherever it moves (and through a scene load, if they
/// survive it; handles to objects that are gone just read as null).
class PointerRouter {
 public:
  struct Hit {
    ObjectRef element;
    ObjectRef camera;
  };
  /// The topmost element catching taps under a screen point.
  using HitTest = std::function<Hit(Vec2 screenPixels)>;

  /// Sends the events of one frame's samples.
  void route(Engine& engine, const std::vector<PointerSample>& samples, const HitTest& hitTest, float dragThreshold);

 private:
  struct Capture {
    int id = 0;
    Vec2 pressPosition{0};
    Vec2 lastPosition{0};
    ObjectRef camera;
    ObjectRef hit;
    ObjectRef upTarget;
    ObjectRef clickTarget;
    ObjectRef beginDragTarget;
    ObjectRef dragTarget;
    ObjectRef endDragTarget;
    bool dragging = false;
  };

  void press(Engine& engine, const PointerSample& sample, const HitTest& hitTest);
  void move(Engine& engine, Capture& capture, Vec2 position, const HitTest& hitTest, float dragThreshold);
  void release(Engine& engine, Capture& capture, Vec2 position, const HitTest& hitTest, bool cancelled);
  PointerEvent eventFor(const Capture& capture, Vec2 position, ObjectRef currentHit) const;
  Capture* find(int id);

  std::vector<Capture> captures_;
};

/// The object, `start` or its nearest ancestor, with an active component handling `kind`.
ObjectRef pointerHandlerFor(ObjectRef start, PointerHandler kind);
/// Calls the hook of `kind` on each active component of `target` that handles it.
void deliverPointerEvent(Engine& engine, ObjectRef target, PointerHandler kind, PointerEvent& event);

}  // namespace platform
