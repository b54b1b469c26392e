#include "overlay/OverlayTypes.h"

#include "overlay/Ads.h"
#include "overlay/PlayerUI.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

void registerOverlayTypes(platform::TypeRegistry& types) {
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
      .op("HintClose", &PlayerUI::HintClose)
      .op("Restart", &PlayerUI::Restart);
  types.add<Ads>("Ads").field("videoFinished", &Ads::videoFinished);
}
