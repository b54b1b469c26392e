// The small scene scripts in the game's own extras: the picture puzzle's countdown, win and loss
// and its tiles turned by taps, the scene timer's return to the first scene, the spinner.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devices/Countdown.h"
#include "devices/gameControl.h"
#include "devices/timer.h"
#include "game/GameTypes.h"
#include "platform/app/Headless.h"
#include "platform/app/PlatformSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

/// The game's scenes in a headless engine, started in `scene`.
struct Game {
  testing_support::TempFolder dir{"extras"};
  std::unique_ptr<Engine> engine;

  explicit Game(const char* scene) {
    setLogEcho(false);
    EngineConfig config;
    config.dataDir = dir.path() / "data";
    engine = std::make_unique<Engine>(config);
    installPlatform(*engine);
    registerGameTypes(engine->types());
    engine->loadSceneList();
    engine->loadSceneNow(scene);
  }
  ~Game() {
    engine.reset();
    setLogEcho(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  void run(double seconds) { frames(int(seconds * 60 + 0.5)); }
  gameControl& referee() { return *engine->find("Referee")->getComponent<gameControl>(); }
  std::string text(const char* path) { return engine->find(path)->getComponent<Text>()->text; }
  /// A finger down and up on the screen point where the camera sees `path`.
  void tap(const std::string& path) { tapAt(engine->find(path)->transform().position()); }
  /// A finger down and up on the screen point where the camera sees the world point `at`.
  void tapAt(Vec3 at) {
    const Vec3 p = Camera::main(*engine)->worldToScreenPoint(at);
    engine->system<Input>()->post(InputEvent::fingerDown(0, {p.x, p.y}));
    frames(1);
    engine->system<Input>()->post(InputEvent::fingerUp(0));
    frames(1);
  }
};

/// The angle of the rotation between two orientations (degrees, 0..180).
float degreesBetween(const Quat& a, const Quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

/// Quarter turns each tile of the scene is short of solved.
const int kShort[] = {2, 3, 2, 1, 0, 2, 2, 1, 2};

/// Turns every tile by its missing quarter turns, as that many taps would.
void solve(gameControl& g) {
  for (size_t i = 0; i < 9; ++i) {
    Transform& t = g.pictures[i]->transform();
    t.setLocalRotation(t.localRotation() * angleAxis(90.0f * float(kShort[i]), kForward));
  }
}

}  // namespace

TEST(Countdown, MinutesAndTwoDigitSecondsRoundedDown) {
  struct Case {
    float remaining;
    const char* text;
  };
  const Case cases[] = {{305, "5:05"}, {304.5f, "5:04"}, {20, "0:20"}, {59.99f, "0:59"}, {60, "1:00"},
                        {0.5f, "0:00"}, {600, "10:00"}};
  for (const Case& c : cases) EXPECT_EQ(countdownText(c.remaining), c.text) << c.remaining;
}

TEST(Puzzle, CountsFromTheScenesLoadNotFromTheStartOfTheRun) {
  Game game("Menu");
  game.run(8.5);
  game.engine->loadSceneNow("Puzzle");
  game.referee().gameTimer = 20;
  game.frames(1);
  EXPECT_EQ(game.text("Puzzle UI/Countdown"), "0:19") << "a whole countdown, less its first frame";
  EXPECT_FALSE(game.referee().lose);
}

TEST(Puzzle, TheLossComesWhenTheSecondsReachNoughtAndASolvedBoardAfterItShowsNothing) {
  Game game("Puzzle");
  gameControl& g = game.referee();
  g.gameTimer = 3;
  game.frames(1);
  EXPECT_FALSE(game.engine->find("Puzzle UI/LoseText")->activeSelf());
  game.run(2.05);
  EXPECT_TRUE(g.lose);
  EXPECT_TRUE(game.engine->find("Puzzle UI/LoseText")->activeSelf());
  const std::string shown = game.text("Puzzle UI/Countdown");
  EXPECT_EQ(shown, "0:00");
  // Solved now: nothing changes.
  solve(g);
  for (size_t i = 0; i < 9; ++i) ASSERT_TRUE(g.tileMatches(i)) << "tile " << i;
  game.frames(3);
  EXPECT_FALSE(g.win);
  EXPECT_FALSE(game.engine->find("Puzzle UI/WinText")->activeSelf());
  EXPECT_EQ(game.text("Puzzle UI/Countdown"), shown) << "the display stopped";
}

TEST(Puzzle, TapsTurnATileAQuarterEachFourBringItBackAndTheSolvedBoardWins) {
  Game game("Puzzle");
  game.frames(1);
  gameControl& g = game.referee();
  // The scene starts scrambled; the middle tile alone stands solved.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(g.tileMatches(i), i == 4) << "tile " << i;

  Transform& t = game.engine->find("Board/Tile4")->transform();
  const Quat start = t.rotation();
  for (int n = 1; n <= 4; ++n) {
    game.tap("Board/Tile4");
    const float turned = degreesBetween(start, t.rotation());
    EXPECT_NEAR(turned, n == 4 ? 0.0f : (n == 2 ? 180.0f : 90.0f), 1e-2f) << n << " taps";
  }
  EXPECT_TRUE(g.tileMatches(4)) << "four taps bring it back";

  // Tile 0 flips about the board's x axis and stands edge-on every other tap; a finger anywhere in
  // its cell, off the thin edge, still turns it in each of its four poses.
  Transform& flipper = game.engine->find("Board/Tile0")->transform();
  const Vec3 cell = flipper.position();
  const Vec3 offCentre[] = {{0.3f, 0.3f, 0}, {-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {-0.3f, 0.3f, 0}};
  for (int n = 0; n < 4; ++n) {
    const Quat before = flipper.rotation();
    game.tapAt(cell + offCentre[n]);
    EXPECT_NEAR(degreesBetween(before, flipper.rotation()), 90.0f, 1e-2f) << "tap " << n + 1 << " off the edge";
  }

  // A tap on the backdrop, which has no tag, turns nothing.
  Transform& backdrop = game.engine->find("Board/Backdrop")->transform();
  const Quat before = backdrop.rotation();
  game.engine->system<Input>()->post(InputEvent::fingerDown(0, {640, 40}));
  game.frames(1);
  game.engine->system<Input>()->post(InputEvent::fingerUp(0));
  game.frames(1);
  EXPECT_EQ(backdrop.rotation(), before);

  // Each tile short by its quarter turns: the tile order taps solve it.
  for (int i = 0; i < 9; ++i)
    for (int n = 0; n < kShort[i]; ++n) game.tap("Board/Tile" + std::to_string(i));
  game.frames(1);
  EXPECT_TRUE(g.win);
  EXPECT_TRUE(game.engine->find("Puzzle UI/WinText")->activeSelf());
  const std::string shown = game.text("Puzzle UI/Countdown");
  game.run(2);
  EXPECT_EQ(game.text("Puzzle UI/Countdown"), shown) << "the countdown stops at the win";
}

TEST(Puzzle, EachPieceOfThePicturePaintedOverAnotherStandsNearerTheCamera) {
  // Coplanar faces show whichever the renderer draws first, so the door's leaf, panels and knob
  // must each stand clear in front of what they are painted on, however the draws are ordered.
  Game game("Puzzle");
  gameControl& g = game.referee();
  solve(g);
  game.frames(1);
  ASSERT_TRUE(g.win);
  const Transform& eye = Camera::main(*game.engine)->transform();
  struct Piece {
    std::string name;
    Vec3 lo, hi;  // world bounds
    float depth;  // of the face nearest the camera, along its view
  };
  int layered = 0;
  for (int i = 0; i < 9; ++i) {
    const std::string tile = "Board/Tile" + std::to_string(i);
    const Transform& t = game.engine->find(tile)->transform();
    std::vector<Piece> pieces;
    for (int c = 0; c < t.childCount(); ++c) {
      const ObjectRef o = t.child(c);
      if (!o->getComponent<MeshRenderer>() || o->name == "Back") continue;
      Piece p{o->name, Vec3(1e9f), Vec3(-1e9f), 1e9f};
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner((k & 1) - 0.5f, ((k >> 1) & 1) - 0.5f, ((k >> 2) & 1) - 0.5f);
        const Vec3 w(o->transform().worldMatrix() * glm::vec4(corner, 1.0f));
        p.lo = glm::min(p.lo, w);
        p.hi = glm::max(p.hi, w);
        p.depth = std::min(p.depth, glm::dot(w - eye.position(), eye.forward()));
      }
      pieces.push_back(p);
    }
    // The board faces the camera across z: pieces meet where their x and y spans overlap.
    auto inside = [](const Piece& a, const Piece& b) {  // a's span within b's
      return a.lo.x >= b.lo.x - 1e-4f && a.hi.x <= b.hi.x + 1e-4f && a.lo.y >= b.lo.y - 1e-4f &&
             a.hi.y <= b.hi.y + 1e-4f;
    };
    for (const Piece& a : pieces)
      for (const Piece& b : pieces) {
        if (&a == &b || !(a.lo.x < b.hi.x - 1e-4f && b.lo.x < a.hi.x - 1e-4f && a.lo.y < b.hi.y - 1e-4f &&
                          b.lo.y < a.hi.y - 1e-4f))
          continue;
        EXPECT_GT(std::abs(a.depth - b.depth), 2e-3f) << tile << ": " << a.name << " and " << b.name
                                                      << " meet in one plane";
        if (inside(a, b) && !inside(b, a)) {
          EXPECT_LT(a.depth, b.depth) << tile << ": " << a.name << " lies behind " << b.name;
          ++layered;
        }
      }
  }
  EXPECT_GE(layered, 9) << "the door's pieces lie on one another in its tiles";
}

TEST(SceneTimer, RunsOutPlaysItsSoundOnceAndLoadsTheFirstSceneFiveSecondsLater) {
  Game game("Puzzle");
  timer& clock = *game.engine->find("Referee")->getComponent<timer>();
  clock.timerTotal = 2;
  game.frames(1);
  EXPECT_EQ(game.text("Puzzle UI/SceneTimer"), "0:01");
  game.run(1.5);
  const std::string last = game.text("Puzzle UI/SceneTimer");
  game.run(0.6);
  EXPECT_TRUE(clock.stopTimer);
  EXPECT_TRUE(clock.playDieAudio);
  EXPECT_TRUE(clock.dieSound->isPlaying());
  EXPECT_EQ(game.text("Puzzle UI/SceneTimer"), last) << "the display keeps its last text";
  game.run(4.8);
  EXPECT_EQ(game.engine->sceneName(), "Puzzle");
  game.run(0.4);
  EXPECT_EQ(game.engine->sceneName(), game.engine->sceneNames().at(0));
}

TEST(Spinner, TurnsItsPropFiftyDegreesASecondAboutItsOwnUp) {
  Game game("Menu");
  Transform& prop = game.engine->find("Set/Spinner")->transform();
  const Quat start = prop.localRotation();
  game.run(1);
  const Quat turn = glm::inverse(start) * prop.localRotation();
  EXPECT_NEAR(degreesBetween(start, prop.localRotation()), 50.0f, 1.0f);
  EXPECT_NEAR(std::abs(glm::axis(turn).y), 1.0f, 1e-3f);
}

TEST(MenuQuit, TheQuitControlEndsTheRunBeforeTheNextFrame) {
  Game game("Menu");
  game.frames(1);
  game.engine->find("Menu UI/Quit")->getComponent<Button>()->Press();
  const RunSummary run = runHeadless(*game.engine, HeadlessOptions{.frames = 100});
  EXPECT_EQ(run.frames, 0);
}
