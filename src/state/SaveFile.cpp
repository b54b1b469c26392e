#include "state/SaveFile.h"

#include "overlay/Ads.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

void SaveFile::awake() {
  // A destroyed instance reads as null, so a menu loaded after the first SaveFile was destroyed
  // registers afresh. The first instance would also ask for 60 frames per second; the desktop
  // loop already runs at that rate and offers game code no setting for it.
  if (I) return;
  I = selfRef<SaveFile>();
  engine().dontDestroyOnLoad(gameObject());
}

void SaveFile::onDestroy() {
  if (I.get() == this) I = nullptr;
}
