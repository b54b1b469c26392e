// The shipped scenes, loaded headless from assets/scenes as the game loads them: the scene list,
// every reference the level code follows, every level's setup, and the geometry a few levels
// depend on, checked with the physics the game plays with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/ButtonTrigger.h"
#include "game/GameTypes.h"
#include "overlay/PlayerUI.h"
#include "platform/app/PlatformSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/SaveFile.h"

namespace {

using platform::Engine;
using platform::ObjectRef;
using platform::Vec3;

/// A temp folder for the settings store, removed afterwards.
struct DataDir {
  std::filesystem::path path;
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "doors52-scenes-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
    path = pattern;
  }
  ~DataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

/// The game's engine on the shipped assets: Menu first (SaveFile), then Place, as in play.
struct Game : ::testing::Test {
  DataDir data;
  std::unique_ptr<Engine> engine;

  Game() {
    platform::setLogEcho(false);
    platform::EngineConfig config;
    config.dataDir = data.path;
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
      if (line.find("running silent") == std::string::npos) out.push_back(line);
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

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

TEST_F(Game, TheGameStartsInTheMenuAndTheLevelSceneIsSecond) {
  const auto& names = engine->sceneNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "Menu");
  EXPECT_EQ(names[1], "Place");
}

TEST_F(Game, BothScenesLoadAndTheirReferencesAreSet) {
  enterPlace(1);
  EXPECT_EQ(engine->sceneName(), "Place");
  EXPECT_TRUE(complaints().empty()) << joined(complaints());
  ASSERT_TRUE(Core::I);
  ASSERT_TRUE(SaveFile::I) << "SaveFile comes with the menu and survives the load";
  EXPECT_TRUE(SaveFile::I->_music) << "the level music rides on SaveFile";

  // Every reference Core, the player component and the overlay follow is set; only the lists the
  // code fills itself start empty.
  struct Owner {
    platform::Component* component;
    std::vector<std::string> mayBeEmpty;
  };
  Owner owners[] = {
      {Core::I.get(), {"_playerDead", "_spikePos", "_spikePos2", "_spikePos3", "_button"}},
      {Core::I->_playerControl.get(), {}},
      {Core::I->_playerUI.get(), {}},
  };
  for (const Owner& owner : owners) {
    ASSERT_NE(owner.component, nullptr);
    for (const platform::TypeInfo* t = owner.component->typeInfo(); t; t = t->base) {
      for (const platform::FieldInfo& f : t->fields) {
        using platform::FieldKind;
        if (f.type.kind != FieldKind::Object && f.type.kind != FieldKind::Component &&
            f.type.kind != FieldKind::Asset && f.type.kind != FieldKind::List)
          continue;
        if (std::find(owner.mayBeEmpty.begin(), owner.mayBeEmpty.end(), f.name) != owner.mayBeEmpty.end()) continue;
        platform::Value v = f.get(*owner.component);
        std::string where = t->name + "." + f.name;
        if (auto* list = v.as<platform::ValueList>()) {
          if (f.type.element && f.type.element->kind == FieldKind::Vec3) continue;
          EXPECT_FALSE(list->empty()) << where << " is empty";
          for (const platform::Value& e : *list) {
            if (auto* o = e.as<ObjectRef>()) {
              EXPECT_TRUE(*o) << where << " holds a null entry";
            } else if (auto* a = e.as<std::shared_ptr<platform::Asset>>()) {
              EXPECT_TRUE(*a) << where << " holds a null asset";
            }
          }
        } else if (auto* o = v.as<ObjectRef>()) {
          EXPECT_TRUE(*o) << where << " is not set";
        } else if (auto* a = v.as<std::shared_ptr<platform::Asset>>()) {
          EXPECT_TRUE(*a) << where << " is not set";
        }
      }
    }
  }
  EXPECT_EQ(Core::I->_playerUI->_levelText.size(), 52u);
  EXPECT_EQ(Core::I->_playerUI->_hintList.size(), 52u);
  EXPECT_GE(Core::I->_triggers.size(), 3u);
  EXPECT_GE(Core::I->_btnMat.size(), 3u);
  EXPECT_EQ(Core::I->_playerUI->object().name, "Player UI");
}

TEST_F(Game, EveryLevelSetsUpWithoutAFailureAndThePlayerStandsAtTheStart) {
  for (int level = 1; level <= 52; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    enterPlace(level);
    frames(30);  // half a second standing still: nothing in the room may kill or finish
    ASSERT_TRUE(Core::I);
    EXPECT_EQ(Core::I->_currentLevel, level);
    PlayerController& player = *Core::I->_playerControl;
    EXPECT_FALSE(player._dead);
    Vec3 at = player.object().transform().position();
    Vec3 start = Core::I->_startPoint->transform().position();
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 0.05f);
    if (level == 22) {
      // Level 22 jumps whenever it can: the player bounces on the start ledge.
      EXPECT_GT(at.y, start.y - 0.1f);
      EXPECT_LT(at.y, start.y + 2.0f) << "no higher than a jump";
    } else {
      EXPECT_NEAR(at.y, start.y, 0.1f) << "the player stands on the start ledge";
    }
    EXPECT_FALSE(Core::I->_btn->_enter) << "nothing rests on the main button";
    std::vector<std::string> lines = complaints();
    EXPECT_TRUE(lines.empty()) << joined(lines);
    platform::clearRecentLog();
  }
}

TEST_F(Game, TheRedButtonsThreePosesLandOnTheirSurfaces) {
  enterPlace(1);
  platform::Transform& red = Core::I->_buttonRed->transform();
  // Base: on the button platform, a floor one can stand on right under it.
  Vec3 base = red.position();
  EXPECT_NEAR(ray(base + Vec3(0, 0.5f, 0), {0, -1, 0}), 0.5f - 0.08f, 0.02f) << "a plinth to stand on";
  // Started inside the plinth, the ray passes it and meets the platform (0.05 is outside the
  // physics margin of the platform's box).
  EXPECT_NEAR(ray(base + Vec3(0, 0.05f, 0), {0, -1, 0}), 0.05f, 0.01f) << "the plinth sits on the platform";

  // Level 24: small, on a side wall, at the height of a walking player's body above a floor.
  red.setLocalPosition({-3.912f, -1.412f, 0.114f});
  red.setLocalRotation(platform::eulerToQuat({0, 0, -90}));
  red.setLocalScale(Vec3(0.14263f));
  Vec3 wall = red.position();
  Vec3 facing = red.up();
  physics().syncTransforms();
  EXPECT_NEAR(ray(wall + facing * 0.5f, -facing), 0.5f - 0.0114f, 0.03f) << "the wall is right behind it";
  float floor = ray(wall + facing * 0.7f, {0, -1, 0});
  EXPECT_GT(floor, 0.6f);
  EXPECT_LT(floor, 1.6f);
  EXPECT_LT(std::abs(facing.y), 0.01f) << "it faces across the room";

  // Level 47: upside down under the high ledge, inside a slot.
  red.setLocalPosition({-0.128f, 2.575f, -7.176f});
  red.setLocalRotation(platform::eulerToQuat({0, 0, -180}));
  red.setLocalScale(Vec3(1));
  Vec3 ceiling = red.position();
  EXPECT_NEAR(red.up().y, -1.0f, 1e-3f);
  float above = ray(ceiling - Vec3(0, 0.3f, 0), {0, 1, 0});
  EXPECT_NEAR(above, 0.3f - 0.08f, 0.03f) << "its plinth hangs from the slot's top";
  EXPECT_GT(ray(ceiling - Vec3(0, 0.01f, 0), {0, -1, 0}), 2.5f) << "open below, down to the button platform";
}

// Level 47: the ceiling button is reached only by a thinner player. A capsule the size of the
// player jumps straight up from the button platform under the slot; the trigger capsule that
// presses buttons reaches 0.1 further.
TEST_F(Game, OnlyAThinPlayerGetsItsHeadIntoTheSlot) {
  enterPlace(1);
  platform::Transform& red = Core::I->_buttonRed->transform();
  red.setLocalPosition({-0.128f, 2.575f, -7.176f});
  red.setLocalRotation(platform::eulerToQuat({0, 0, -180}));
  Vec3 ceiling = red.position();
  physics().syncTransforms();
  float floorY = ceiling.y - ray(ceiling - Vec3(0, 0.01f, 0), {0, -1, 0}) - 0.01f;
  const float triggerBottom = ceiling.y - 0.2f;

  for (float radius : {0.5f, 0.4f}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    ObjectRef probe = engine->createObject("Probe");
    probe->setLayer(2);
    auto cc = probe->addComponent<platform::CharacterController>();
    cc->setRadius(radius);
    cc->setHeight(2.0f);
    cc->setCenter({0, 1, 0});
    probe->transform().setPosition({ceiling.x, floorY + 0.02f, ceiling.z});
    frames(1);
    float top = 0;
    for (int i = 0; i < 30; ++i) {  // 1.2 units up at most: the jump's apex
      cc->move({0, 0.04f, 0});
      top = std::max(top, probe->transform().position().y + 2.0f + 0.1f);
    }
    top = std::min(top, floorY + 1.2f + 2.1f);
    if (radius > 0.45f) EXPECT_LT(top, triggerBottom) << "a normal head stops at the slot's mouth";
    else EXPECT_GT(top, triggerBottom) << "a thin head reaches the button";
    engine->destroy(probe);
    frames(1);
  }
}

// Level 7: walking off the high ledge onto the button counts more than 3.5 units of fall.
TEST_F(Game, TheHighLedgeOverhangsTheButtonHighEnoughForLevel7) {
  enterPlace(1);
  Vec3 button = Core::I->_btn->object().transform().position();
  Vec3 under = button + Vec3(0, 0.3f, 0.3f);  // the button's northern half, under the ledge's edge
  float underside = under.y + ray(under, {0, 1, 0});
  ASSERT_GT(underside, under.y) << "the ledge overhangs the button";
  // The ceiling, seen from the start ledge, then down from just under it onto the ledge.
  Vec3 start = Core::I->_startPoint->transform().position() + Vec3(0, 2.5f, 0);
  float ceiling = start.y + ray(start, {0, 1, 0});
  float top = ceiling - 0.05f - ray({under.x, ceiling - 0.05f, under.z}, {0, -1, 0});
  ASSERT_GT(top, underside);
  // Less what the measurement misses in its first tenth of a second, down to where the trigger
  // capsule (0.1 below the feet) meets the button's volume (0.2 high).
  float counted = top - (button.y + 0.2f + 0.1f) - 0.51f;
  EXPECT_GT(counted, 3.5f);
  EXPECT_GT(underside - button.y, 2.0f + 0.3f) << "one stands on the button under the ledge";
}

}  // namespace
