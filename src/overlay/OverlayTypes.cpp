/*
 * Binds the overlay's component classes to the names that scene data uses. Each chain adds one
 * type, then pairs field names with member pointers and operation names with methods. The strings
 * are independent of the C++ identifiers, so a member can be renamed freely, but changing a string
 * breaks scene files that mention it.
 */
#include "overlay/OverlayTypes.h"

#include "overlay/Ads.h"
#include "overlay/Captions.h"
#include "overlay/ControlsCard.h"
#include "overlay/Feedback.h"
#include "overlay/PlayerUI.h"
#include "overlay/Shortcut.h"
#include "overlay/SwitchLook.h"
#include "platform/audio/AudioClip.h"
#include "overlay/WatchVideo.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using platform::TypeRegistry;

// Every public field is registered so scene files can set it and template copies carry it.
void registerOverlayTypes(TypeRegistry& types) {
  // Sensivity takes the slider's float and Settings the panel's open state as a bool; the other
  // operations take no argument, so a binding has to match. The private helpers for volumes and
  // the level 16 door stay unregistered.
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
  // The ad callbacks are not listed as operations, since they are reached through the listener
  // interfaces.
  types.add<Ads>("Ads")
      .field("videoFinished", &Ads::videoFinished)
      .op("AdRewardShow", &Ads::AdRewardShow)
      .op("TrackingNotDetermined", &Ads::TrackingNotDetermined)
      .op("TrackingRestricted", &Ads::TrackingRestricted)
      .op("TrackingDenied", &Ads::TrackingDenied)
      .op("TrackingAuthorized", &Ads::TrackingAuthorized);
  types.add<WatchVideo>("WatchVideo")
      .field("_button", &WatchVideo::_button)
      .field("_label", &WatchVideo::_label)
      .field("readyText", &WatchVideo::readyText)
      .field("waitingText", &WatchVideo::waitingText)
      .op("Watch", &WatchVideo::Watch);
  types.add<SwitchLook>("SwitchLook")
      .field("parts", &SwitchLook::parts)
      .field("caption", &SwitchLook::caption)
      .field("onText", &SwitchLook::onText)
      .field("offText", &SwitchLook::offText);
  // Only the names are registered: awake turns them into the private key and pad values, so a name
  // changed after that has no effect until awake runs again.
  types.add<Shortcut>("Shortcut")
      .field("key", &Shortcut::key)
      .field("padButton", &Shortcut::padButton)
      .field("order", &Shortcut::order);
  // Nothing to set here: it looks up the Shortcuts below its object on a frame with a press.
  types.add<ShortcutKeys>("ShortcutKeys");
  types.add<Captions>("Captions")
      .field("_label", &Captions::_label)
      .field("_box", &Captions::_box)
      .field("_switch", &Captions::_switch)
      .field("_seconds", &Captions::_seconds)
      .op("Toggle", &Captions::Toggle);
  // No operations, as the component finds out about deaths and new levels by watching in update.
  types.add<Feedback>("Feedback")
      .field("_flash", &Feedback::_flash)
      .field("_flashAlpha", &Feedback::_flashAlpha)
      .field("_flashSeconds", &Feedback::_flashSeconds)
      .field("_banner", &Feedback::_banner)
      .field("_bannerText", &Feedback::_bannerText)
      .field("_bannerSeconds", &Feedback::_bannerSeconds)
      .field("_chime", &Feedback::_chime);
  // Close and Hide look the same on screen, but only Close stores that the card was seen, so
  // binding the wrong one changes the next start.
  types.add<ControlsCard>("ControlsCard")
      .field("_card", &ControlsCard::_card)
      .op("Show", &ControlsCard::Show)
      .op("Close", &ControlsCard::Close)
      .op("Hide", &ControlsCard::Hide);
}
