/*
 * Adds mouse motion to a running yaw and pitch and rebuilds both rotations from those totals.
 */
#include "player/r_CharacterCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"

using namespace platform;

void r_CharacterCamera::HandleCamera() {
  const Input& input = *engine().system<Input>();
  m_MouseX += input.axis(InputAxis::MouseX) * m_Sensitivity;
  const float y = m_MouseY + input.axis(InputAxis::MouseY) * m_Sensitivity;
  // fmod keeps the sign, so the yaw wraps toward 0 from either side.
  m_MouseX = std::fmod(m_MouseX, 360.0f);
  // Motion past the limit is not saved up: at a limit of 80, 78 + 5 stores 80. std::clamp needs a
  // limit of 0 or more.
  m_MouseY = std::clamp(y, -m_MouseClampY, m_MouseClampY);
  m_CharacterTransform->transform().setRotation(eulerToQuat({0.0f, m_MouseX, 0.0f}));
  m_CameraTransform->transform().setLocalRotation(eulerToQuat({-m_MouseY, 0.0f, 0.0f}));
}
