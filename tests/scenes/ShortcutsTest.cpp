// The shortcut search: on every level, the ways to the door that the room offers on every level
// by accident are tried with the real player, and each must leave the level as a player who does
// nothing would have it: the door as it is then, the same level. A way that is the level's own
// trick is not tried there. Each level is a case of its own, so the search runs in parallel.

#include "SceneFixture.h"

#include <algorithm>
#include <functional>

#include "devices/ButtonTrigger.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/SceneContract.h"

namespace {

using namespace scene_tests;
using platform::Vec2;

/// Every way is tried for this long from the level's start, so that timed doors (level 37)
/// read the same as when nobody moves.
constexpr float kWaySeconds = 12.0f;

struct Outcome {
  bool doorOpen;
  int level;
};

struct Search : Game, ::testing::WithParamInterface<int> {
  float elapsed = 0;

  void enter() {
    enterPlace(GetParam());
    elapsed = 0;
  }
  void run(float seconds) {
    int n = int(std::lround(seconds * 60));
    frames(n);
    elapsed += n / 60.0f;
  }
  PelmoraInputs& inputs() { return *Core::I->_playerControl->_inputs; }
  Vec3 at(const char* path) { return find(path)->transform().position(); }
  void put(Vec3 where) {
    Core::I->_player->transform().setPosition(where);
    run(0.1f);
  }
  /// Holds a move (x right, y forward as the player starts facing) and maybe the jump.
  void hold(Vec2 move, bool jump, float seconds) {
    inputs().move = move;
    inputs().jump = jump;
    run(seconds);
    inputs().move = Vec2(0.0f);
    inputs().jump = false;
    run(0.1f);
  }
  /// A finger's tap where a world point shows on the screen.
  void tapAt(Vec3 world) {
    platform::Ref<platform::Camera> camera = platform::Camera::main(*engine);
    const Vec3 px = camera->worldToScreenPoint(world);
    const glm::ivec2 screen = platform::Camera::screenSize(*engine);
    ASSERT_TRUE(px.z > 0 && px.x >= 0 && px.y >= 0 && px.x < screen.x && px.y < screen.y)
        << "off screen at " << px.x << ", " << px.y;
    platform::Input& input = *engine->system<platform::Input>();
    input.post(platform::InputEvent::fingerDown(0, {px.x, px.y}, 1));
    run(0.05f);
    input.post(platform::InputEvent::fingerUpAt(0, {px.x, px.y}, 1));
    run(0.2f);
  }
  Outcome finish() {
    run(std::max(0.0f, kWaySeconds - elapsed));
    return {Core::I->_doorOpen, Core::I->_currentLevel};
  }
};

struct Way {
  const char* what;
  std::vector<int> ownLevels;  ///< levels whose trick this is, or where the door is meant to let one by
  std::function<void(Search&)> go;
};

const Vec3 kStart{-1.5f, 0.0f, -7.0f};

const std::vector<Way>& ways() {
  static const std::vector<Way> all = {
      {"the plate on the high ledge lets the ball roll", {45},
       [](Search& s) {
         s.put(s.at("HighLedge/Plate") + Vec3(0, 0.05f, 0));
         s.run(0.5f);
         s.put(kStart);
       }},
      {"the loose wall is pushed", {18},
       [](Search& s) {
         Vec3 wall = s.at("Hazards/LooseWallMount/LooseWall");
         s.put({wall.x, 6.55f, wall.z - 1.0f});
         s.hold({0, 1}, false, 1.0f);
         s.put(kStart);
       }},
      {"dying in the spike strip leaves a body by the button", {5},
       [](Search& s) {
         // From beside the button, east into the strip: the body drops where the player fell.
         // Where the strip is off, this is only a walk on the button platform.
         ObjectRef strip = s.find("Hazards/SpikeStrip");
         if (!strip->activeInHierarchy()) return;
         Vec3 button = Core::I->_btn->object().transform().position();
         float west = strip->transform().position().x - strip->getComponent<platform::BoxCollider>()->size().x / 2;
         s.put({west - 0.62f, button.y + 0.05f, button.z});
         s.hold({1, 0}, false, 0.5f);
       }},
      {"walking and jumping into the exit wall, along its length", {8, 13, 17, 37, 40, 52},
       [](Search& s) {
         for (float x : {-7.2f, -5.0f, -4.3f, -3.0f, -1.7f, -0.8f, 0.4f, 2.0f, 4.5f, 7.2f}) {
           s.put({x, 0.05f, 9.4f});
           s.hold({0, 1}, true, 0.9f);
         }
         s.put(kStart);
       }},
      {"tapping each coin in sight from 2 units", {31},
       [](Search& s) {
         for (ObjectRef coin : s.engine->findAllWithTag("coin")) {
           if (!coin->activeInHierarchy()) continue;
           Vec3 at = coin->transform().position();
           s.put({at.x, at.y + 0.05f, at.z - 2.0f});
           s.run(0.3f);
           s.tapAt(at + Vec3(0, 0.3f, 0));
         }
         s.put(kStart);
       }},
      {"walking into the niche behind the start", {12},
       [](Search& s) {
         s.put({-6.0f, 0.05f, -10.0f});
         s.hold({0, -1}, false, 1.5f);
         s.put(kStart);
       }},
  };
  return all;
}

TEST_P(Search, NoWayButTheLevelsOwnOpensTheDoorOrFinishesIt) {
  const int level = GetParam();
  enter();
  const Outcome idle = finish();
  ASSERT_EQ(idle.level, level) << "the level finishes on its own";
  for (const Way& way : ways()) {
    if (std::count(way.ownLevels.begin(), way.ownLevels.end(), level)) continue;
    SCOPED_TRACE(way.what);
    enter();
    way.go(*this);
    const Outcome after = finish();
    EXPECT_EQ(after.level, level) << "finishes the level";
    EXPECT_EQ(after.doorOpen, idle.doorOpen) << (after.doorOpen ? "opens the door" : "closes the door");
  }
  EXPECT_EQ(joined(complaints()), "");
}

struct OwnWay {
  int level;
  const char* way;
  bool finishes;  ///< or else opens the door
};

TEST_P(Search, EachWayWorksOnItsOwnLevel) {
  // The search reaches the props it means to: on their own levels the same moves do open the
  // door or finish the level, so a way that stops reaching its prop fails here, not silently.
  const OwnWay own[] = {{45, "the plate", false}, {18, "the loose wall", false}, {5, "dying in", false},
                        {17, "walking and jumping", true}, {12, "walking into the niche", true},
                        {31, "tapping each coin", false}};
  for (const OwnWay& o : own) {
    if (o.level != GetParam()) continue;
    for (const Way& way : ways()) {
      if (std::string(way.what).find(o.way) != 0) continue;
      SCOPED_TRACE(way.what);
      enter();
      way.go(*this);
      const Outcome after = finish();
      if (o.finishes) EXPECT_EQ(after.level, o.level + 1);
      else EXPECT_TRUE(after.doorOpen);
    }
  }
}

/// What a plain step onto the button's spot on the platform does, by the level's rule.
enum class Step {
  Opens,    ///< the button rule holds (or is the trick): the door opens
  Closes,   ///< level 8: the open door shuts
  Nothing,  ///< the step alone is not the way: the door stays as it is and the level goes on
};

Step stepRule(int level) {
  switch (level) {
    case 1: case 4: case 6: case 9: case 10: case 14: case 15: case 19: case 20: case 22: case 23: case 25:
    case 26: case 27: case 36: case 38: case 39: case 41: case 42: case 43: case 49: case 50: case 51:
      return Step::Opens;
    case 8:
      return Step::Closes;
    // Their own rule: a tap, a body, the menu, a count, another exit, more presses or a longer stay
    // (2, 7, 21, 33, 34, 44, 46), or the button is elsewhere (24, 47) or gone (40); 37 and 52 open
    // the door without it.
    case 2: case 3: case 5: case 7: case 11: case 12: case 13: case 16: case 17: case 18: case 21: case 24:
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 37: case 40: case 44:
    case 45: case 46: case 47: case 48: case 52:
      return Step::Nothing;
  }
  ADD_FAILURE() << "no rule written for level " << level;
  return Step::Nothing;
}

/// Where the door leaf is, whatever the flag says (level 8 opens it without the flag).
bool leafOpen() {
  return glm::length(Core::I->_door->transform().localPosition() - room::kDoorRest) > 1.0f;
}

TEST_P(Search, APlainStepOnTheButtonDoesWhatTheLevelsRuleSays) {
  const int level = GetParam();
  // Onto the red button where it rests on a floor (the button platform's middle; level 1's
  // bridge), else onto the platform's middle; a second on it, then back to the start. A player
  // who does nothing is watched at the same moments.
  constexpr float kOnIt = 1.1f;
  enter();
  run(kOnIt);
  const bool idleThen = Core::I->_doorOpen;
  const Outcome idle = finish();
  const bool idleLeaf = leafOpen();
  enter();
  const platform::Transform& red = Core::I->_buttonRed->transform();
  put((red.up().y > 0.9f ? red.position() : at("PlatformPivot")) + Vec3(0, 0.05f, 0));
  run(kOnIt - 0.1f);
  const bool openOnIt = Core::I->_doorOpen;
  put(kStart);
  const Outcome after = finish();
  EXPECT_EQ(after.level, level) << "a step alone finishes the level";
  switch (stepRule(level)) {
    case Step::Opens:
      EXPECT_FALSE(idleThen) << "the door is open without the step";
      EXPECT_TRUE(openOnIt) << "the step does not open the door";
      break;
    case Step::Closes:
      EXPECT_TRUE(idleLeaf) << "the door does not open by itself";
      EXPECT_FALSE(leafOpen()) << "the step does not shut the door";
      break;
    case Step::Nothing:
      EXPECT_EQ(openOnIt, idleThen) << (openOnIt ? "the step opens the door" : "the step shuts it");
      EXPECT_EQ(after.doorOpen, idle.doorOpen) << (after.doorOpen ? "the step opens the door" : "the step shuts it");
      break;
  }
  EXPECT_EQ(joined(complaints()), "");
}

// Level 49: running over the line in front of the door shuts it, and the leaf has closed before
// a sprinter gets there, even one along the side it closes last; only a jump over the line keeps
// the way open.
struct LastLine : Game {
  PelmoraInputs& inputs() { return *Core::I->_playerControl->_inputs; }
  /// From the door ledge's south end, a sprint north for two seconds, maybe jumping after `jumpAt`.
  void sprintFrom(float x, float jumpAt) {
    enterPlace(49);
    Core::I->openDoor();
    Core::I->_player->transform().setPosition({x, 0.05f, 5.4f});
    frames(6);
    inputs().move = {0, 1};
    inputs().sprint = true;
    for (int frame = 0; frame < 120 && Core::I->_currentLevel == 49; ++frame) {
      inputs().jump = jumpAt >= 0 && frame >= int(jumpAt * 60) && frame < int(jumpAt * 60) + 9;
      frames(1);
    }
    inputs().move = {0, 0};
    inputs().sprint = inputs().jump = false;
  }
};

TEST_F(LastLine, Level49ASprintOverTheLineMeetsTheShutDoorAndAJumpPassesIt) {
  for (float x : {-3.0f, -2.3f}) {
    SCOPED_TRACE(x);
    sprintFrom(x, -1);
    EXPECT_EQ(Core::I->_currentLevel, 49) << "ran through before the door shut";
    EXPECT_FALSE(Core::I->_doorOpen);
  }
  // The take-off may come anywhere in a third of a second of the run.
  for (float jumpAt : {0.05f, 0.2f, 0.3f}) {
    SCOPED_TRACE(jumpAt);
    sprintFrom(-3.0f, jumpAt);
    EXPECT_EQ(Core::I->_currentLevel, 50) << "the jump did not carry over the line";
  }
  EXPECT_EQ(joined(complaints()), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, Search, ::testing::Range(1, 53),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
