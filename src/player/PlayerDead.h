#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class ButtonTrigger;

/// The component of a dead body: it remembers the button it came to lie on and releases that
/// button when the body is removed (on level 46 it first takes back the press it counted).
class PlayerDead : public platform::Component {
 public:
  /// The button whose "Pickup" collider last entered the body's trigger volume.
  platform::Ref<ButtonTrigger> _btn;

  void onTriggerEnter(platform::Collider& other) override;
  void onDestroy() override;
};
