#pragma once

#include "platform/object/Component.h"

/// The menu's Quit control: ends the application. Phones and the browser leave an app their
/// own way, so there the control hides itself.
class quit : public platform::Component {
 public:
  void start() override;
  void Quit();
};
