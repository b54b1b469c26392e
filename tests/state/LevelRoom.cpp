#include "state/LevelRoom.h"

#include <cstdlib>
#include <fstream>

#include "game/GameTypes.h"
#include "overlay/PlayerUI.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/SaveFile.h"

namespace level_room {

Room::Room(const Options& options) {
  platform::setLogEcho(false);
  if (options.adKey) ::setenv("DOORS_AD_KEY", options.adKey, 1);
  else ::unsetenv("DOORS_AD_KEY");
  platform::EngineConfig config;
  config.dataDir = dataDir();
  std::filesystem::create_directories(config.dataDir);
  // Each stream is a temporary that closes within its own statement, so the files are complete
  // before the engine is built on the folder.
  for (const auto& [name, bytes] : options.files) std::ofstream(config.dataDir / name, std::ios::binary) << bytes;
  config.seed = options.seed;
  engine_ = std::make_unique<platform::Engine>(config);
  platform::installPlatform(*engine_, {.loopbackAudio = options.loopbackAudio});
  registerGameTypes(engine_->types());
  platform::clearRecentLog();
  for (const auto& [key, value] : options.stored) engine_->settings().setInt(key, value);
  engine_->loadSceneList();
  // As in the game: SaveFile comes with the menu and stays; the level scene is loaded from there.
  if (options.fromMenu) {
    engine_->loadSceneNow("Menu");
    engine_->frame(1.0 / 60);
    engine_->loadScene("Place");
    engine_->frame(1.0 / 60);  // the load happens at the end of this frame
  } else {
    engine_->loadSceneNow("Place");
  }
  engine_->frame(1.0 / 60);  // the start steps: spikes captured, room set up, player placed
}

Room::~Room() {
  // The engine goes while the echo is still off, so lines logged during its teardown are not
  // echoed.
  engine_.reset();
  platform::setLogEcho(true);
}

Core& Room::core() { return *Core::I; }
PlayerController& Room::player() { return *Core::I->_playerControl; }
PlayerUI& Room::overlay() { return *Core::I->_playerUI; }
SaveFile& Room::save() { return *SaveFile::I; }

void Room::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->frame(dt);
}

void Room::run(double seconds, double dt) {
  // Run time, which goes on while the game is paused.
  const double end = engine_->time().runTime() + seconds - 1e-9;
  while (engine_->time().runTime() < end) engine_->frame(dt);
}

void Room::enter(int level) {
  core()._currentLevel = level;
  core()._doorOpen = false;
  core().Reset();
}

int Room::stored(const char* key) const { return engine_->settings().getInt(key); }
bool Room::hasStored(const char* key) const { return engine_->settings().hasKey(key); }

}  // namespace level_room
