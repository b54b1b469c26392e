#pragma once

#include "platform/object/Component.h"

/// Clicks: plays the audio source on its own object from the start.
class Playsound : public platform::Component {
 public:
  void Clicky();
};
