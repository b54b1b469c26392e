// The shipped scenes, loaded headless from assets/scenes as the game loads them: the scene list,
// every reference the level code follows, every level's setup, and the geometry a few levels
// depend on, checked with the physics the game plays with.

#include "SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devices/ButtonTrigger.h"
#include "devices/LevelPlace.h"
#include "devices/LevelProps.h"
#include "overlay/PlayerUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

namespace {

using namespace scene_tests;
using platform::ObjectRef;
using platform::Vec3;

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

TEST_F(Game, PropsThatSomeLevelsUseAreInPlaceOnThoseLevelsAlone) {
  // Whatever the level setup switches, a level's own props are on (or moved) exactly on their
  // levels, so none of them opens a way round another level's trick; levels are reached by
  // finishing the one before in the same scene, as a player does (51's finish is a roll).
  for (int level = 1; level <= 52; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level == 1 || level == 52) {
      enterPlace(level);
    } else {
      Core::I->_playerControl->Finish();
      frames(2);
    }
    ASSERT_EQ(Core::I->_currentLevel, level);
    ObjectRef holder = find("LevelProps");
    ASSERT_TRUE(holder);
    auto props = holder->getComponents<LevelProps>();
    ASSERT_FALSE(props.empty());
    for (const auto& p : props) {
      const bool mine = std::count(p->_levels.begin(), p->_levels.end(), level) > 0;
      for (const ObjectRef& o : p->_objects) EXPECT_EQ(o->activeSelf(), mine) << o->name;
    }
    for (const auto& p : holder->getComponents<LevelPlace>()) {
      const bool mine = std::count(p->_levels.begin(), p->_levels.end(), level) > 0;
      const float off = glm::length(p->_object->transform().position() - p->_there->transform().position());
      EXPECT_EQ(off < 0.01f, mine) << p->_object->name << " is " << off << " from its other place";
    }
  }
}

TEST_F(Game, TheRedButtonsThreePosesLandOnTheirSurfaces) {
  // Each pose as the level setup leaves it (level 1 has its button on the bridge).
  enterPlace(2);
  // Base: on the button platform, a floor one can stand on right under it.
  Vec3 base = Core::I->_buttonRed->transform().position();
  EXPECT_NEAR(ray(base + Vec3(0, 0.5f, 0), {0, -1, 0}), 0.5f - 0.08f, 0.02f) << "a plinth to stand on";
  // Started inside the plinth, the ray passes it and meets the platform (0.05 is outside the
  // physics margin of the platform's box).
  EXPECT_NEAR(ray(base + Vec3(0, 0.05f, 0), {0, -1, 0}), 0.05f, 0.01f) << "the plinth sits on the platform";

  // Level 24: small, on a side wall, at the height of a walking player's body above a floor.
  enterPlace(24);
  Vec3 wall = Core::I->_buttonRed->transform().position();
  Vec3 facing = Core::I->_buttonRed->transform().up();
  EXPECT_NEAR(ray(wall + facing * 0.5f, -facing), 0.5f - 0.0114f, 0.03f) << "the wall is right behind it";
  float floor = ray(wall + facing * 0.7f, {0, -1, 0});
  EXPECT_GT(floor, 0.6f);
  EXPECT_LT(floor, 1.6f);
  EXPECT_LT(std::abs(facing.y), 0.01f) << "it faces across the room";

  // Level 47: upside down under the high ledge, inside a slot.
  enterPlace(47);
  Vec3 ceiling = Core::I->_buttonRed->transform().position();
  EXPECT_NEAR(Core::I->_buttonRed->transform().up().y, -1.0f, 1e-3f);
  float above = ray(ceiling - Vec3(0, 0.3f, 0), {0, 1, 0});
  EXPECT_NEAR(above, 0.3f - 0.08f, 0.03f) << "its plinth hangs from the slot's top";
  EXPECT_GT(ray(ceiling - Vec3(0, 0.01f, 0), {0, -1, 0}), 2.5f) << "open below, down to the button platform";
}

// Level 7: a shaft through the high ledge opens over the button; the drop counts more than 3.5.
TEST_F(Game, TheHighLedgeOverTheButtonGivesLevel7ItsDrop) {
  enterPlace(2);
  Vec3 button = Core::I->_btn->object().transform().position();
  Vec3 start = Core::I->_startPoint->transform().position() + Vec3(0, 2.5f, 0);
  float ceiling = start.y + ray(start, {0, 1, 0});
  // Straight up from the button: through the shaft to the ceiling.
  EXPECT_NEAR(button.y + 0.3f + ray(button + Vec3(0, 0.3f, 0.4f), {0, 1, 0}), ceiling, 0.01f);
  // The ledge beside the shaft, from above.
  float top = ceiling - 0.05f - ray({button.x, ceiling - 0.05f, button.z - 0.9f}, {0, -1, 0});
  float underside = button.y + 0.3f + ray(button + Vec3(0, 0.3f, -0.4f), {0, 1, 0});
  ASSERT_GT(top, underside);
  // Less what the measurement misses in its first tenth of a second, down to where the trigger
  // capsule (0.1 below the feet) meets the button's volume (0.2 high).
  float counted = top - (button.y + 0.2f + 0.1f) - 0.51f;
  EXPECT_GT(counted, room::kPressingFall);
  EXPECT_GT(underside - button.y, 2.0f + 0.3f) << "one stands on the button under the ledge";
}

}  // namespace
