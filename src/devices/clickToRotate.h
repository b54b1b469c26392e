#pragma once

#include <string>

#include "platform/object/Component.h"

/// Turns a tapped tile of the picture puzzle a quarter turn about its own z axis.
class clickToRotate : public platform::Component {
 public:
  /// Only objects with this tag (and a renderer) turn.
  std::string selectableTag = "rotatables";

  void update() override;
};
