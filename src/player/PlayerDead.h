#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class ButtonTrigger;

/// The component of a dead body. Remembering the button it lies on and releasing it when the body
/// is removed come with the bodies-and-rig issue; for now it holds the field.
class PlayerDead : public platform::Component {
 public:
  /// The button whose "Pickup" collider last entered the body's trigger volume.
  platform::Ref<ButtonTrigger> _btn;
};
