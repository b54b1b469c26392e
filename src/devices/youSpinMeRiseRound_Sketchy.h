#pragma once

#include "platform/object/Component.h"

/// Turns its object about its own up axis at 50 degrees a second.
class youSpinMeRiseRound_Sketchy : public platform::Component {
 public:
  void update() override;
};
