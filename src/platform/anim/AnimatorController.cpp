/*
 * Finds states and parameters by name for the animator, scanning in order, so a duplicate name
 * resolves to its first entry.
 */
#include "platform/anim/AnimatorController.h"

namespace platform {

int AnimatorLayer::stateIndex(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return int(i);
  return -1;
}

int AnimatorController::parameterIndex(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return int(i);
  return -1;
}

}  // namespace platform
