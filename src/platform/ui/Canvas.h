#pragma once

#include <optional>

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

enum class CanvasMode {
  /// Drawn over the whole screen; element positions are screen pixels.
  Overlay,
  /// Placed in front of `worldCamera` at `planeDistance`, filling its view; events carry the camera.
  Camera,
};

/// The root of a screen UI. Its rectangle is the whole screen, measured in canvas units: pixels
/// divided by the scale factor, which fits the reference resolution to the screen.
class Canvas : public Component {
 public:
  CanvasMode renderMode = CanvasMode::Overlay;
  /// The camera of a Camera canvas (without one it acts as an overlay).
  ObjectRef worldCamera;
  /// Distance of a Camera canvas in front of its camera, in scene units.
  float planeDistance = 1;
  /// Canvases with a higher order are drawn over, and take taps before, lower ones.
  int sortOrder = 0;

  /// The layout's design size, in canvas units (1920 x 1080 unless set).
  Vec2 referenceResolution() const { return reference_; }
  /// Both sides must be positive.
  void setReferenceResolution(Vec2 size);
  /// 0 scales by the width ratio, 1 by the height ratio, between them geometrically.
  float matchWidthOrHeight() const { return match_; }
  /// 0..1; anything else is refused.
  void setMatchWidthOrHeight(float match);

  /// The screen in pixels (from the UI system; the reference resolution without one).
  Vec2 screenSize() const;
  /// Pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas's rectangle size in canvas units.
  Vec2 sizeInUnits() const { return screenSize() / scaleFactor(); }
  /// The canvas frame: centred on the screen's middle, the pivot at the centre.
  UiFrame frame() const;
  Vec2 unitsToScreen(Vec2 canvasUnits) const;
  Vec2 screenToUnits(Vec2 screenPixels) const;
  /// The camera pointer events on this canvas carry: null on an overlay.
  ObjectRef eventCamera() const;
  /// The topmost canvas among the object's ancestors (the object included), or null.
  static Canvas* rootOf(const Object& object);

  /// Places the canvas object for the current screen and lays out its elements again when the
  /// screen or the scale changed. Cheap when nothing changed; the UI system calls it each frame.
  void sync();

  void awake() override;

 private:
  Vec2 reference_{1920, 1080};
  float match_ = 0;
  std::optional<Vec2> placedScreen_;
  float placedScale_ = 0;
  Vec3 placedPosition_{0};
  Quat placedRotation_{1, 0, 0, 0};
  Vec3 placedScaleVector_{1};
};

}  // namespace platform
