#pragma once

// A level room for the game's rule tests: a small "Place" scene (and a "Menu" holding SaveFile)
// written as scene text, with every reference that Core, the player and the overlay use, loaded
// into a headless engine with the platform and game types. Time advances only by stepping.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

class Core;
class PlayerController;
class PlayerUI;
class SaveFile;

namespace level_room {

/// Objects of the test room that the tests look at by path.
namespace paths {
inline constexpr const char* kDoor = "Room/Door";
inline constexpr const char* kStart = "Room/StartPoint";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMenuMusic = "Save/Music";
}  // namespace paths

/// A fresh folder under the system's temp folder, removed with everything in it.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

/// The scene text of the test level scene and of the menu.
std::string placeScene();
std::string menuScene();

/// What a room starts with.
struct Options {
  /// Store values set before the first scene loads (integers).
  std::vector<std::pair<std::string, int>> stored;
  uint64_t seed = 5489u;
};

/// The menu is loaded first (SaveFile and its music), then "Place" through a scene load; the
/// room is then one frame old.
class Room {
 public:
  explicit Room(const Options& options = {});
  ~Room();

  platform::Engine& engine() { return *engine_; }
  Core& core();
  PlayerController& player();
  PlayerUI& overlay();
  SaveFile& save();
  platform::ObjectRef find(const char* path) const { return engine_->find(path); }

  /// Runs `n` frames of `dt` seconds.
  void frames(int n, double dt = 1.0 / 60);
  /// Runs frames of `dt` until at least `seconds` of game time have passed.
  void run(double seconds, double dt = 1.0 / 60);
  /// Sets `_currentLevel` and sets the room up for it, as a finish into that level would.
  void enter(int level);

  int stored(const char* key) const;
  bool hasStored(const char* key) const;

 private:
  TempDir dir_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace level_room
