/*
 * Applies the stored zoom to the camera each frame and sets CameraScript's shared speed in steps:
 * 60 gives 2, 45 gives 1.
 */
#include "controls/sliderZoom.h"

#include "controls/CameraScript.h"
#include "platform/camera/Camera.h"
#include "platform/object/Object.h"

using namespace platform;

float sliderZoom::speedFor(float z, float current) {
  if (z > 60) return current;
  if (z > 50) return 2;
  if (z > 40) return 1;
  if (z > 30) return 0.8f;
  return 0.4f;
}

void sliderZoom::start() { maincamera = getComponent<Camera>(); }

void sliderZoom::update() {
  maincamera->fieldOfView = zoomAMT;
  CameraScript::speed = speedFor(zoomAMT, CameraScript::speed);
}
