#pragma once

#include <string>
#include <vector>

namespace platform {

/// The game's names for what the console's shorthands and gestures act on. The engine knows none
/// of them: the game fills this in and the app hands it to the console. A word left empty makes
/// the commands that use it a script error naming what the game does not give.
struct ScriptVocabulary {
  /// A registered field, read from the live component of `type` (the last one created, as the
  /// game's singletons are).
  struct Field {
    std::string type;
    std::string field;
    bool named() const { return !type.empty() && !field.empty(); }
  };

  /// `level OP N`: a whole number.
  Field level;
  /// `door open|closed`: true while the exit door is open.
  Field doorOpen;
  /// `player dead|alive`: true while the player is dead.
  Field playerDead;
  /// `stick`: the component type of the on-screen move stick, and its field naming the base
  /// whose rectangle the stick measures from.
  std::string moveStickType;
  std::string moveStickBaseField;
  /// `look`: the component type of the touch-look area.
  std::string lookAreaType;
  /// Types whose objects load-scene destroys first, as the game's own restart does, so no level
  /// state survives into the new scene.
  std::vector<std::string> levelStateTypes;
  /// `teleport` moves the first object with this tag, active or not, unless the run names the
  /// player's path.
  std::string playerTag;
};

}  // namespace platform
