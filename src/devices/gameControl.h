#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Text;
}

/// The picture puzzle's referee: a countdown from the scene's load, and the check of the nine
/// tiles against their target orientations. Won or lost is final until the scene loads again.
class gameControl : public platform::Component {
 public:
  /// The tiles, exactly 9, in the order of the target table.
  std::vector<platform::ObjectRef> pictures;
  platform::ObjectRef winText;
  platform::ObjectRef loseText;
  platform::Ref<platform::Text> timerText;
  /// Length of the countdown (s).
  float gameTimer = 20;
  bool win = false;
  bool lose = false;

  void start() override;
  void update() override;

  /// True when tile `index`'s world rotation is its target one.
  bool tileMatches(size_t index) const;
};
