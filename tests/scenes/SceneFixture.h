#pragma once

// The game's engine on the shipped scenes (assets/scenes), headless: Menu first, then Place, as
// in play.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "state/Core.h"
#include "support/TempFolder.h"

namespace scene_tests {


using platform::Engine;
using platform::ObjectRef;
using platform::Vec3;

/// The game's engine on the shipped assets: Menu first (SaveFile), then Place, as in play.
struct Game : ::testing::Test {
  /// The settings store's folder.
  testing_support::TempFolder data{"scenes"};
  std::unique_ptr<Engine> engine;

  Game() {
    platform::setLogEcho(false);
    platform::EngineConfig config;
    config.dataDir = data.path();
    engine = std::make_unique<Engine>(config);
    platform::installPlatform(*engine);
    registerGameTypes(engine->types());
    engine->loadSceneList();
    platform::clearRecentLog();
  }
  ~Game() override {
    engine.reset();
    platform::setLogEcho(true);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }

  /// Loads the menu, then the level scene at `level`, and lets Core's start step set the room up.
  void enterPlace(int level) {
    // As the overlay does before any load: the level scene's Core would outlive it otherwise.
    if (Core::I) engine->destroy(Core::I->object().ref());
    engine->settings().setInt("CurrentLevel", level);
    engine->loadScene("Menu");
    frames(1);
    engine->loadScene("Place");
    frames(3);
  }

  /// Log lines since the last clear: failures of callbacks, missing operations, refused values.
  std::vector<std::string> complaints() const {
    std::vector<std::string> out;
    for (const std::string& line : platform::recentLogLines())
      // The headless run's silence and the missing ad key are expected detail lines.
      if (line.find("running silent") == std::string::npos && line.find("ads: no application key") == std::string::npos)
        out.push_back(line);
    return out;
  }

  ObjectRef find(const char* path) const {
    ObjectRef o = engine->find(path);
    EXPECT_TRUE(o) << path << " is not in the scene";
    return o;
  }

  platform::PhysicsSystem& physics() { return *engine->system<platform::PhysicsSystem>(); }

  /// Distance along a ray to the first solid collider (triggers skipped), or -1.
  float ray(Vec3 from, Vec3 direction, float reach = 50) {
    auto hit = physics().raycast(from, direction, reach, platform::kAllLayers, platform::TriggerQuery::Ignore);
    return hit ? hit->distance : -1.0f;
  }
};

inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

}  // namespace scene_tests
