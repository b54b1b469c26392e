/*
 * Compares Core's death flag and level number with the values of the frame before, and starts a
 * timed flash or banner when they change. The start method takes the first values, so the state a
 * scene begins with triggers nothing.
 */
#include "overlay/Feedback.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

void Feedback::start() {
  const Core& core = *Core::I;
  level_ = core._currentLevel;
  wasDead_ = core._playerControl->_dead;
  _flash->gameObject()->setActive(false);
  _banner->setActive(false);
}

void Feedback::update() {
  Core& core = *Core::I;
  const double now = engine().time().time();
  const bool dead = core._playerControl->_dead;
  if (dead && !wasDead_) flashFrom_ = now;
  wasDead_ = dead;
  // Finishing raises the level in this scene; a skip or a restart loads the scene afresh.
  if (core._currentLevel > level_) {
    core._sounds->PlayOneShot(_chime);
    _bannerText->text = "Level " + std::to_string(core._currentLevel);
    bannerUntil_ = now + _bannerSeconds;
  }
  level_ = core._currentLevel;

  // The -1 in flashFrom_ means no death yet. With the defaults, 0.1 s after a death the alpha is
  // 0.45 * (1 - 0.1 / 0.4), about 0.34.
  const double flashAge = now - flashFrom_;
  const bool flashing = flashFrom_ >= 0 && flashAge < _flashSeconds;
  _flash->gameObject()->setActive(flashing);
  if (flashing) _flash->color.w = _flashAlpha * float(1.0 - flashAge / _flashSeconds);
  _banner->setActive(now < bannerUntil_);
}
