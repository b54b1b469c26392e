#include "overlay/WatchVideo.h"

#include "overlay/Ads.h"
#include "platform/ads/AdClient.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/SaveFile.h"

using namespace platform;

void WatchVideo::refresh() {
  const AdClient* ads = engine().system<AdClient>();
  const bool ready = ads && ads->isLoaded(kAdRewardedVideo);
  if (_button->interactable() != ready) _button->setInteractable(ready);
  const bool off = ads && ads->initialized() && !ads->enabled();
  _label->text = ready ? readyText : off ? offText : waitingText;
}

void WatchVideo::Watch() {
  // The control belongs to this scene, but the listening Ads is the one the first SaveFile kept.
  SaveFile::I->_ad->AdRewardShow();
}
