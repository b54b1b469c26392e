#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioClip;
class Text;
class UiImage;
}  // namespace platform

/// What a player sees and hears when a life or a level ends: on a death a short red flash over
/// the screen (the death sound is the player's own), on a finished level a chime and a "Level N"
/// banner. It watches the player's death flag and the level number, so the rules that kill or
/// finish need not know it.
class Feedback : public platform::Component {
 public:
  /// Covers the screen in red at `_flashAlpha`, fading out over `_flashSeconds`; off at rest.
  platform::Ref<platform::UiImage> _flash;
  float _flashAlpha = 0.45f;
  float _flashSeconds = 0.4f;
  /// Shows "Level N" for `_bannerSeconds` when the next level starts.
  platform::ObjectRef _banner;
  platform::Ref<platform::Text> _bannerText;
  float _bannerSeconds = 1.5f;
  std::shared_ptr<platform::AudioClip> _chime;

  void start() override;
  void update() override;

 private:
  bool wasDead_ = false;
  int level_ = 0;
  double flashFrom_ = -1;
  double bannerUntil_ = -1;
};
