#pragma once

#include <vector>

#include "platform/object/Component.h"

/// Whether the level now played is one of `levels`.
bool isCurrentLevelIn(const std::vector<int>& levels);

/// Keeps room props that only some levels use switched off on every other level, so they open
/// no way round another level's trick: its objects are active exactly while the current level
/// is one of `_levels`. It sits on an object that stays active, so it sees every level change.
class LevelProps : public platform::Component {
 public:
  /// The levels the props belong to.
  std::vector<int> _levels;
  /// The props switched.
  std::vector<platform::ObjectRef> _objects;

  void start() override { apply(); }
  /// Follows a level change made anywhere in the frame before (a finish, a setup).
  void update() override { apply(); }

 private:
  void apply();
};
