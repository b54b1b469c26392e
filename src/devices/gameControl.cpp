#include "devices/gameControl.h"

#include <array>
#include <cmath>

#include "devices/Countdown.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

/// World Euler angles (degrees) of each solved tile.
const std::array<Vec3, 9> kTargets = {{
    {0, 90, 180}, {0, 0, 180}, {0, 0, 0}, {0, 0, 270}, {0, 0, 0}, {0, 0, 180}, {0, 0, 90}, {0, 0, 270}, {0, 0, 90},
}};

}  // namespace

void gameControl::start() {
  winText->setActive(false);
  loseText->setActive(false);
  win = false;
  lose = false;
}

bool gameControl::tileMatches(size_t index) const {
  // Compared as rotations, not as angle triples: after a few quarter turns the angles read
  // 89.99999 and the like, and a solved tile would never count.
  const Quat target = eulerToQuat(kTargets.at(index));
  const Quat actual = pictures.at(index)->transform().rotation();
  return std::abs(glm::dot(target, actual)) > 1.0f - 1e-5f;
}

void gameControl::update() {
  if (!win && !lose) {
    // From the scene's load: entered from the menu a minute into the run, the puzzle still has
    // its whole time.
    const float remaining = gameTimer - float(engine().time().timeSinceLevelLoad());
    int seconds = 0;
    timerText->text = countdownText(remaining, &seconds);
    if (seconds <= 0) {
      loseText->setActive(true);
      lose = true;
    }
  }
  for (size_t i = 0; i < kTargets.size(); ++i)
    if (!tileMatches(i)) return;
  if (lose) return;
  winText->setActive(true);
  win = true;
}
