#include "state/SaveFile.h"

#include "overlay/Ads.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

void SaveFile::awake() {
  // A destroyed instance reads as null, so a menu loaded after the first SaveFile was destroyed
  // registers afresh. The target frame rate of 60 would be set here; the engine has no such
  // setting yet (headless runs step at a fixed rate anyway).
  if (I) return;
  I = selfRef<SaveFile>();
  engine().dontDestroyOnLoad(gameObject());
}

void SaveFile::onDestroy() {
  if (I.get() == this) I = nullptr;
}
