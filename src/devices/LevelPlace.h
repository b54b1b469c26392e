#pragma once

#include <vector>

#include "platform/object/Math.h"
#include "platform/object/Component.h"

/// Moves a room object to another place on some levels only: while the current level is one of
/// `_levels` the object takes the local pose of `_there` (a marker beside it, under the same
/// parent), on every other level the pose it had when the scene loaded.
class LevelPlace : public platform::Component {
 public:
  /// The levels the other place belongs to.
  std::vector<int> _levels;
  /// The object moved.
  platform::ObjectRef _object;
  /// Where it goes on those levels: a marker with the same parent as `_object`.
  platform::ObjectRef _there;

  void start() override;
  /// Follows a level change made anywhere in the frame before (a finish, a setup).
  void update() override { apply(); }

 private:
  void apply();

  platform::Vec3 _homePosition{0.0f};
  platform::Quat _homeRotation = platform::kNoRotation;
  bool _moved = false;
};
