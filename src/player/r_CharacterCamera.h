#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class TypeRegistry;
}

/// A simple mouse look on the "Mouse X" and "Mouse Y" axes: the character turns about the
/// vertical, the camera pitches (positive input looks up) within the clamp.
class r_CharacterCamera : public platform::Component {
 public:
  /// Turned about the vertical axis.
  platform::ObjectRef m_CharacterTransform;
  /// Pitched about its local x axis.
  platform::ObjectRef m_CameraTransform;
  /// Degrees per unit of axis input.
  float m_Sensitivity = 0.0f;
  /// Pitch limit both ways, degrees.
  float m_MouseClampY = 0.0f;

  void HandleCamera();

  /// Accumulated yaw and pitch, degrees.
  float yaw() const { return m_MouseX; }
  float pitch() const { return m_MouseY; }

  void update() override { HandleCamera(); }

 private:
  friend void registerPlayerTypes(platform::TypeRegistry& types);

  /// Kept within -360..360.
  float m_MouseX = 0.0f;
  float m_MouseY = 0.0f;
};
