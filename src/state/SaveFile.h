#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioSource;
}
class Ads;

/// Created with the menu scene and kept for the whole run: the level music, and three flags that
/// carry a press in the menu (levels 28, 35) or a restart (level 48) into the level scene.
class SaveFile : public platform::Component {
 public:
  /// The first SaveFile created; a later one never replaces it.
  static inline platform::Ref<SaveFile> I;

  /// The menu's 3D push button was pressed while the stored level was 28.
  bool _btn = false;
  /// The menu's extra button (stored level 35) was pressed.
  bool _btn2 = false;
  /// The overlay's restart was used on level 48.
  bool _btn3 = false;
  platform::Ref<Ads> _ad;
  /// The level music; it lives here so it plays on across reloads of the level scene.
  platform::Ref<platform::AudioSource> _music;
  /// The menu has told the player about an unusable settings file (once a run).
  bool storeNoticeShown = false;

  void awake() override;
  void onDestroy() override;
};
