#include "overlay/OverlayTypes.h"

#include "overlay/Ads.h"
#include "overlay/PlayerUI.h"
#include "overlay/Shortcut.h"
#include "overlay/SwitchLook.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using platform::TypeRegistry;

// Every public field is registered so scene files can set it and template copies carry it.
void registerOverlayTypes(TypeRegistry& types) {
  types.add<PlayerUI>("PlayerUI")
      .field("_cameraThird", &PlayerUI::_cameraThird)
      .field("_levelText", &PlayerUI::_levelText)
      .field("_music", &PlayerUI::_music)
      .field("_sound", &PlayerUI::_sound)
      .field("_settings", &PlayerUI::_settings)
      .field("_sensivity", &PlayerUI::_sensivity)
      .field("_hint", &PlayerUI::_hint)
      .field("_hintList", &PlayerUI::_hintList)
      .field("_hintAsk", &PlayerUI::_hintAsk)
      .field("_hintPanel", &PlayerUI::_hintPanel)
      .field("_skipBtn", &PlayerUI::_skipBtn)
      .field("_hintUse", &PlayerUI::_hintUse)
      .field("_end", &PlayerUI::_end)
      .op("Hint", &PlayerUI::Hint)
      .op("HintShow", &PlayerUI::HintShow)
      .op("HintClose", &PlayerUI::HintClose)
      .op("Sensivity", &PlayerUI::Sensivity)
      .op("Settings", &PlayerUI::Settings)
      .op("Music", &PlayerUI::Music)
      .op("Sound", &PlayerUI::Sound)
      .op("SkipLevel", &PlayerUI::SkipLevel)
      .op("Restart", &PlayerUI::Restart)
      .op("Menu", &PlayerUI::Menu)
      .op("ControllerEnable", &PlayerUI::ControllerEnable)
      .op("CameraThird", &PlayerUI::CameraThird);
  types.add<Ads>("Ads").field("videoFinished", &Ads::videoFinished);
  types.add<SwitchLook>("SwitchLook")
      .field("parts", &SwitchLook::parts)
      .field("caption", &SwitchLook::caption)
      .field("onText", &SwitchLook::onText)
      .field("offText", &SwitchLook::offText);
  types.add<Shortcut>("Shortcut")
      .field("key", &Shortcut::key)
      .field("padButton", &Shortcut::padButton)
      .field("order", &Shortcut::order);
  types.add<ShortcutKeys>("ShortcutKeys");
}
