#pragma once

#include <optional>

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;

/// The rectangle of a UI element inside its parent's rectangle, in canvas units.
///
/// The anchors are fractions of the parent's rectangle (0,0 lower left, 1,1 upper right); between
/// them lies the anchor area. The pivot is a fraction of the element's own rectangle. The anchored
/// position is the pivot's offset from the anchor area's point at the pivot's fractions, and
/// sizeDelta is the size minus the anchor area's size (the size itself when both anchors meet).
///
/// The element drives its object's transform: the object's local position is kept at its pivot
/// relative to the parent's pivot, so on an overlay canvas the object's world position is the
/// pivot in screen pixels. Code that moves the transform moves the element: the next layout read
/// takes the move into the anchored position. Rotation and scale of UI objects are not used.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 anchor);
  void setAnchorMax(Vec2 anchor);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot);
  /// The pivot's offset from its anchor point, in canvas units.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 delta);

  /// Width and height in canvas units (0,0 outside any canvas).
  Vec2 size() const;
  /// The rectangle relative to the pivot, in canvas units: min is the lower-left corner.
  UiRect rect() const;
  /// The rectangle in screen pixels, origin bottom-left; empty outside any canvas.
  UiRect screenRect() const;
  /// The frame on the canvas (canvas units from the canvas centre); nullopt outside any canvas.
  std::optional<UiFrame> canvasFrame() const;
  /// A screen point in pixels as a point relative to the pivot, in canvas units; nullopt outside
  /// any canvas. A camera canvas fills its camera's view, so no camera is needed for this.
  std::optional<Vec2> screenPointToLocalPoint(Vec2 screenPixels) const;
  /// The canvas this element lays out on, or null.
  Canvas* canvas() const;

  /// This element's frame inside a parent frame.
  UiFrame frameIn(const UiFrame& parent) const;
  /// The frame of any object inside a canvas (a plain object passes on its parent's rectangle,
  /// moved by its local position); nullopt outside any canvas.
  static std::optional<UiFrame> frameOf(const Object& object);
  /// Writes the transforms of the elements below `object` (after their parent's rectangle changed).
  static void placeChildren(Object& object);

  void awake() override;

 private:
  /// Takes a move of the object's transform made by code into the anchored position.
  void adopt() const;
  /// Writes this element's transform from its fields, then its children's.
  void relayout();
  void place();

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100};
  mutable Vec2 anchoredPosition_{0};
  /// The local position last written and the parent it was measured in, to notice moves by code.
  mutable Vec2 written_{0};
  mutable ObjectRef writtenParent_;
  bool awake_ = false;
  bool placed_ = false;
};

}  // namespace platform
