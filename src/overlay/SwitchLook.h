#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Graphic;
class Text;
}  // namespace platform

/// Makes a music or sound switch read at a glance, beside its icon's colour: placed on the icon's
/// object, it gives the icon's other parts the same colour and writes the state into a caption.
class SwitchLook : public platform::Component {
 public:
  /// The rest of the icon, coloured like it.
  std::vector<platform::Ref<platform::Graphic>> parts;
  /// Says "On" or "Off"; optional.
  platform::Ref<platform::Text> caption;
  std::string onText = "On";
  std::string offText = "Off";

  void show(bool on);
};

/// A switch's icon in its "on" colour (opaque white) or its "off" colour (opaque half grey), with
/// the SwitchLook on its object, if any.
void showSwitch(platform::Graphic& icon, bool on);
