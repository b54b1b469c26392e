#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Camera;
}

/// Sets its camera's field of view from a slider, and slows CameraScript as the view narrows.
class sliderZoom : public platform::Component {
 public:
  /// Vertical field of view (degrees).
  float zoomAMT = 60;

  void start() override;
  void update() override;
  /// Bound to the slider's value change.
  void sliderZoomInOut(float value) { zoomAMT = value; }

  /// CameraScript's speed for a zoom; `current` above 60 degrees.
  static float speedFor(float zoom, float current);

 private:
  platform::Ref<platform::Camera> maincamera;
};
