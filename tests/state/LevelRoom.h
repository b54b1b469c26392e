#pragma once

// A level room for the game's rule tests: the game's own "Menu" and "Place" from the asset folder,
// loaded into a headless engine with the platform and game types. Time advances only by stepping.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "support/TempFolder.h"

class Core;
class PlayerController;
class PlayerUI;
class SaveFile;

namespace level_room {

/// What a room starts with.
struct Options {
  /// Store values set before the first scene loads (integers).
  std::vector<std::pair<std::string, int>> stored;
  uint64_t seed = 5489u;
  /// Load the menu first, as the game does; otherwise "Place" is the first scene (`--scene Place`).
  bool fromMenu = true;
  /// Mix the sound into memory (render it with the audio system's device) instead of none.
  bool loopbackAudio = false;
  /// The ad client's application key, put in the environment as an install sets it; null: none.
  const char* adKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
  /// Files put into the data folder before the store opens it (name, bytes), e.g. a bad store file.
  std::vector<std::pair<std::string, std::string>> files;
};

/// The menu is loaded first (SaveFile and its music), then "Place" through a scene load; the
/// room is then one frame old.
class Room {
 public:
  explicit Room(const Options& options = {});
  ~Room();

  platform::Engine& engine() { return *engine_; }
  /// The data folder of the store and the log.
  std::filesystem::path dataDir() const { return dir_.path() / "data"; }
  Core& core();
  PlayerController& player();
  PlayerUI& overlay();
  SaveFile& save();

  /// Runs `n` frames of `dt` seconds.
  void frames(int n, double dt = 1.0 / 60);
  /// Runs frames of `dt` until at least `seconds` of game time have passed.
  void run(double seconds, double dt = 1.0 / 60);
  /// Sets `_currentLevel` and sets the room up for it, as a finish into that level would.
  void enter(int level);

  int stored(const char* key) const;
  bool hasStored(const char* key) const;

 private:
  testing_support::TempFolder dir_{"room"};
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace level_room
