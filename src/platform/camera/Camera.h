#pragma once

#include <glm/vec2.hpp>

#include "platform/camera/CameraView.h"
#include "platform/object/Component.h"
#include "platform/object/Math.h"

namespace platform {

class Engine;

/// A camera on a scene object: it looks along its object's forward (+z) with its object's up.
/// The picture comes from the active, enabled camera with the greatest depth (the main camera
/// wins a tie); the main camera is the one on the object tagged "MainCamera".
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;     ///< vertical field of view (degrees)
  float nearClipPlane = 0.3f;    ///< units
  float farClipPlane = 1000.0f;  ///< units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< what the picture is cleared to
  float depth = 0.0f;            ///< draw order among cameras: the greatest draws the picture

  /// The enabled camera of the first active object tagged "MainCamera", or null.
  static Ref<Camera> main(const Engine& engine);

  /// The camera whose picture is shown: active and enabled, greatest depth, the main camera on
  /// a tie, else the first in creation order. Null when there is none.
  static Ref<Camera> drawing(const Engine& engine);

  /// Screen size the conversions use (pixels): the input module's, else 1280 x 720.
  static glm::ivec2 screenSize(const Engine& engine);

  /// Pose and lens of this camera for a viewport (clip planes kept valid: near > 0, far > near).
  CameraView view(glm::vec2 viewportPixels) const;
  /// The same for the screen size.
  CameraView view() const;

  /// Screen position (pixels, bottom-left origin) of a world point; z is its depth in front of
  /// the camera (units, negative behind).
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// The ray from the near plane through a screen point (pixels, bottom-left origin).
  Ray screenPointToRay(Vec2 screen) const;
};

}  // namespace platform
