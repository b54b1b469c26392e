/*
 * Runs small scripts through a ScriptRunner and checks how many frames they take, which exit code
 * and message they end with, and what the engine holds afterwards. Most tests use Game, whose loop
 * calls beforeFrame, runs one engine frame of the length the runner asks for, and stops once
 * beforeFrame returns false. Tests that must change the scene first call start, edit objects, and
 * then pass the same runner to the loop. In the tables exit code 1 stands for a check that did not
 * hold and 2 for a command that could not be carried out.
 */
#include "platform/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptFixture.h"

using namespace platform;
using script_testing::Game;

namespace {

// Creates "Late" when its Spawn runs.
class Spawner : public Component {
 public:
  // Called by name through the "Spawn" op with a delay, so the object turns up some frames after
  // the script has begun waiting for it.
  void Spawn() { engine().createObject("Late"); }
};

// Stand-ins for a game's own types under names of their own: the shorthands read whatever the
// game's vocabulary names.
class FakeState : public Component {
 public:
  // The level checks compare against this default: level == 3 and level >= 2 hold, level > 3
  // fails.
  int stage = 3;
  bool exitOpen = false;
  float openAfter = -1;  ///< seconds; opens the exit then when set
  void update() override {
    // A negative openAfter keeps the exit shut. The flag is a latch: with 0.2 it turns true about
    // twelve frames after the load at 60 frames a second, and nothing here closes it again.
    if (openAfter >= 0 && engine().time().timeSinceLevelLoad() >= openAfter) exitOpen = true;
  }
};

class FakeHero : public Component {
 public:
  bool down = false;
};

// The strings, not the C++ names, are what scenes, scripts, the vocabulary and error messages use.
// Renaming one here means renaming it in fakeVocabulary and in the scene text below.
void registerFakeGame(TypeRegistry& types) {
  types.add<FakeState>("State")
      .field("stage", &FakeState::stage)
      .field("exitOpen", &FakeState::exitOpen)
      .field("openAfter", &FakeState::openAfter);
  // Error messages show this registered name, hence "no Hero in the scene" further down.
  types.add<FakeHero>("Hero").field("down", &FakeHero::down);
}

// Each pair is a registered type and one of its fields. The names are only text here, so a
// vocabulary can name types an engine never registered; the last part of the shorthand test
// depends on that.
ScriptVocabulary fakeVocabulary() {
  ScriptVocabulary words;
  words.level = {"State", "stage"};
  words.doorOpen = {"State", "exitOpen"};
  words.playerDead = {"Hero", "down"};
  // Objects carrying one of these types are destroyed by load-scene even when they were marked to
  // survive loads.
  words.levelStateTypes = {"State"};
  return words;
}

}  // namespace

TEST(ScriptRunner, EachCommandTakesItsFrames) {
  struct Case {
    const char* script;
    long long frames;
  };
  // Frame counts follow from 60 frames a second: wait 0.5 is 30 frames, and two of them make 60
  // with no frame lost between commands. A wait shorter than a frame, such as 0.01, still costs a
  // whole one, while a wait of 0 costs none.
  const Case cases[] = {
      {"echo no time passes", 0},
      {"wait 0", 0},
      {"wait 1", 60},
      {"wait 0.5\nwait 0.5", 60},
      {"wait 0.01", 1},
      {"frames 0", 0},
      {"frames 5", 5},
      // Press, then release in the next frame.
      {"key tap w", 2},
      // Press, held a frame, released in the third.
      {"tap 0.5 0.5", 3},
      // Press, one move each frame until half a second has passed, then the last move and the lift.
      {"drag 1 0 0 1 1 0.5", 31},
      {"drag 1 0 0 1 1 0", 2},
      {"step 0.05\nstep 0.2", 2},
      // Before time passes a load happens at once; later it takes the frame the engine loads in.
      {"load-scene Shed", 0},
      {"frames 1\nload-scene Shed", 2},
      {"wait-until scene == Yard", 0},
      {"wait-until scene == Shed 0.25", 15},
  };
  for (const Case& c : cases) {
    Game game;
    ScriptResult r = game.run(c.script);
    EXPECT_EQ(game.frames, c.frames) << c.script;
    // Only the last row contains the text 0.25, and it waits for a scene that never comes: 0.25 s
    // is 15 frames, then exit code 1. A new row containing 0.25 would be expected to fail too.
    bool timesOut = std::string(c.script).find("0.25") != std::string::npos;
    EXPECT_EQ(r.exitCode(), timesOut ? 1 : 0) << c.script << ": " << r.message;
  }
  Game game;
  // A step sets the length of a single frame; the frames before and after it keep the loop's own
  // 1/60.
  game.run("frames 1\nstep 0.05\nstep 0.2\nframes 1");
  EXPECT_EQ(game.durations, (std::vector<double>{1.0 / 60, 0.05, 0.2, 1.0 / 60}));
}

TEST(ScriptRunner, ChecksSeeTheLastFrameAndEventsCountFromTheNext) {
  Game game;
  // The key goes down before any frame, so the first check still reads 0. One frame later both
  // counters are 1. Releasing the key changes nothing until the next frame, and two more frames
  // leave keyFrames at 1 because the key is no longer held.
  ScriptResult r = game.run(
      "key down space\n"
      "expect Pad PointerCounter.keyFrames == 0\n"
      "frames 1\n"
      "expect Pad PointerCounter.keyFrames == 1\n"
      "expect Pad PointerCounter.keyPresses == 1\n"
      "key up space\n"
      "expect Pad PointerCounter.keyFrames == 1\n"
      "frames 2\n"
      "expect Pad PointerCounter.keyFrames == 1\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message;
}

TEST(ScriptRunner, CommandsBeforeTimePassesComeBeforeTheFirstSceneStarts) {
  {
    // The Blinker's start step reads the delay a script sets before the first wait.
    Game game;
    ScriptResult r = game.run("set Lamp Blinker.delay 0.1\nwait 0.2\nexpect inactive Lamp/Bulb");
    EXPECT_EQ(r.exitCode(), 0) << r.message;
  }
  {
    // Settings come before the scene is even created.
    Game game;
    // Holder keeps the level it saw at its start, so reading 4 shows that the setting was stored
    // before the scene started, not merely before the check ran.
    ScriptResult r = game.run("pref set Level int 4\nwait 0.1\nexpect Hub Holder.levelAtStart == 4");
    EXPECT_EQ(r.exitCode(), 0) << r.message;
  }
  {
    // A scene loaded then replaces the start scene, which never loads at all.
    Game game;
    ScriptResult r = game.run("load-scene Shed\nwait 0.1\nexpect scene == Shed");
    EXPECT_EQ(r.exitCode(), 0) << r.message;
    // Game clears the recent log when it is built, so these counts cover this run alone.
    auto lines = recentLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Holder awake in Shed"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Holder awake in Yard"), 0);
  }
  {
    Game game;
    // The runner is built by hand because the requested size and seed are read from it after the
    // loop, which Game::run would not allow.
    ScriptRunner runner(ScriptParser::parse("window 800 600\nseed 11\nwait 0.1", "t.script"), game.environment());
    game.loop(runner);
    EXPECT_EQ(game.input.screenSize(), glm::ivec2(800, 600));
    EXPECT_EQ(runner.requestedScreenSize(), glm::ivec2(800, 600));
    EXPECT_EQ(runner.requestedSeed(), 11u);
  }
}

TEST(ScriptRunner, TheSeedDecidesTheRandomDrift) {
  auto endOf = [](const char* seedLine) {
    Game game;
    // The seed command stands first, so it takes effect before the start scene and before any
    // random number the drift uses.
    game.run(std::string(seedLine) + "axis Vertical 1\nwait 0.5");
    return game.position("Player");
  };
  Vec3 a = endOf("seed 1\n"), again = endOf("seed 1\n"), b = endOf("seed 2\n");
  // Compared exactly, not within a tolerance: the same seed and the same frame times must repeat
  // the run bit for bit.
  EXPECT_EQ(a, again);
  EXPECT_NE(a.x, b.x);
  EXPECT_EQ(a.z, b.z) << "only the drift is random";
}

TEST(ScriptRunner, EndsWithTheExitCodeAndMessageOfTheFirstProblem) {
  struct Case {
    const char* script;
    int exitCode;
    const char* message;
    long long frames;
  };
  // The frames column shows when a problem is found. A wait of 0.1 is 6 frames, so 6 means the
  // command failed when its turn came. A 0 after "wait 1" means the whole script was checked
  // before the first frame, otherwise the count would be 60.
  const Case cases[] = {
      {"expect Hub Holder.count == 3\nwait 0.1", 0, "", 6},
      {"wait 0.1\nexpect Hub Holder.count == 4\nwait 1", 1, "t.script:2: expected Hub Holder.count == 4, got 3", 6},
      {"wait 0.1\nexpect Hub Holder.label != \"front door\"", 1,
       "t.script:2: expected Hub Holder.label != \"front door\", got front door", 6},
      {"expect active Hidden", 1, "t.script:1: expected active Hidden, got inactive", 0},
      {"expect scene == Shed", 1, "t.script:1: expected scene == Shed, got Yard", 0},
      {"expect pref Level > 0", 1, "t.script:1: expected pref Level > 0, got 0 (not set)", 0},
      // Names the registry does not know fail before anything runs, wherever they are.
      {"wait 1\nexpect Hub Nope.count == 1", 2, "t.script:2: unknown component type 'Nope'", 0},
      {"wait 1\nset Hub Holder.cont 1", 2, "t.script:2: Holder has no field 'cont'", 0},
      {"wait 1\nset Hub Holder.flag yes", 2, "t.script:2: Holder.flag: 'yes': expected true or false", 0},
      {"wait 1\nexpect Hub Transform.rotation == 0,0,0", 2, "t.script:2: Transform has no field 'rotation' "
       "(position, localPosition, eulerAngles, localEulerAngles, localScale, each also as NAME.x, .y or .z)", 0},
      {"wait 1\nexpect Hub Transform.position.w == 0", 2, "t.script:2: Transform has no field 'position.w' "
       "(position, localPosition, eulerAngles, localEulerAngles, localScale, each also as NAME.x, .y or .z)", 0},
      {"wait 1\nload-scene Attic", 2, "t.script:2: no scene named 'Attic' (scenes: Yard, Shed, Court, Panel)", 0},
      {"wait 1\nscreenshot a.png", 2, "t.script:2: screenshot needs a rendered window; this run is headless", 0},
      // What exists only in the running game fails when the script gets there.
      {"wait 0.1\nexpect active Yard/Nothing", 2, "t.script:2: unknown object path 'Yard/Nothing'", 6},
      {"wait 0.1\nset Marks Holder.count 1", 2, "t.script:2: 'Marks' has no Holder", 6},
      {"set Hub Holder.target Nope", 2, "t.script:1: no object at path 'Nope'", 0},
      {"wait-until active Ghost 0.1", 2, "t.script:1: unknown object path 'Ghost' (waited 0.1 s)", 6},
  };
  for (const Case& c : cases) {
    Game game;
    ScriptResult r = game.run(c.script);
    EXPECT_EQ(r.exitCode(), c.exitCode) << c.script;
    EXPECT_EQ(r.message, c.message) << c.script;
    EXPECT_EQ(game.frames, c.frames) << c.script;
    // A failure is reported exactly once, with the same text as the result's message, and a
    // successful run reports nothing.
    EXPECT_EQ(game.reported, c.exitCode ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.script;
  }
}

TEST(ScriptRunner, ACommandSourceFeedsCommandsAfterTheScriptsOwnUntilItHasNone) {
  struct Case {
    std::vector<std::string> fed;
    int exitCode;
    const char* message;
    long long frames;
  };
  // The script's own wait takes 6 frames and a fed wait 0.5 takes 30. Two fed waits therefore end
  // at 66, and a bad command after one of them stops the run at 36, since fed commands cannot be
  // checked in advance.
  const Case cases[] = {
      {{"wait 0.5", "set Hub Holder.count 7", "wait 0.5"}, 0, "", 6 + 60},
      {{}, 0, "", 6},
      // A fed command is checked against the registry when it comes, as a script's are before.
      {{"wait 0.5", "set Hub Holder.cont 1"}, 2, "t.script: Holder has no field 'cont'", 6 + 30},
      {{"expect Hub Holder.count == 4"}, 1, "t.script: expected Hub Holder.count == 4, got 3", 6},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& line : c.fed) text += line + "\n";
    // Parsed under another name on purpose: the expected messages begin with t.script, the name of
    // the script being run, not that of the source.
    const Script fed = ScriptParser::parse(text, "fed");
    SCOPED_TRACE(text);
    Game game;
    ScriptRunner runner(ScriptParser::parse("expect Hub Holder.count == 3\nwait 0.1", "t.script"), game.environment());
    size_t next = 0;
    // The lambda refers to next and fed, so both must stay alive until the loop has ended.
    // Returning nullopt tells the runner there is nothing more to do.
    runner.setCommandSource([&](Engine&) -> std::optional<ScriptCommand> {
      if (next == fed.commands.size()) return std::nullopt;
      // A source's commands come from no line of the script.
      ScriptCommand command = fed.commands[next++];
      command.line = 0;
      return command;
    });
    ScriptResult r = game.loop(runner);
    EXPECT_EQ(r.exitCode(), c.exitCode);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(game.frames, c.frames);
    EXPECT_EQ(next, c.fed.size()) << "every fed command is asked for once, none after the run ended";
    // Only the first row both succeeds and sets the count; with nothing fed it stays 3.
    if (c.exitCode == 0 && !c.fed.empty()) {
      EXPECT_EQ(game.probe<script_probes::Holder>("Hub").count, 7);
    }
  }
}

TEST(ScriptRunner, StopsAtTheFirstFailure) {
  Game game;
  // The second echo and the wait must not run, so one echoed line and zero frames are left.
  ScriptResult r = game.run("echo one\nexpect Hub Holder.count == 9\necho two\nwait 1");
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_EQ(game.echoed, std::vector<std::string>{"one"});
  EXPECT_EQ(game.frames, 0);
}

TEST(ScriptRunner, PrefCommandsNeedAStore) {
  Game game;
  ScriptEnvironment env = game.environment();
  env.settings = nullptr;
  ScriptResult r = game.run("wait 1\npref clear", env);
  EXPECT_EQ(r.message, "t.script:2: pref needs the settings store, which this run does not have");
  EXPECT_EQ(game.frames, 0);
}

TEST(ScriptRunner, WaitUntilWaitsForAnObjectThatAppearsLater) {
  Game game;
  game.engine.types().add<Spawner>("Spawner").op("Spawn", &Spawner::Spawn);
  ScriptRunner runner(ScriptParser::parse("wait-until active Late 2\nexpect active Late", "t.script"), game.environment());
  // start brings in the start scene, so Hub can be found before the first frame.
  ASSERT_TRUE(runner.start(game.engine));
  game.engine.find("Hub")->addComponent<Spawner>()->invoke("Spawn", 0.3f);
  ScriptResult r = game.loop(runner);
  EXPECT_EQ(r.exitCode(), 0) << r.message;
  // 0.3 s is 18 frames. One frame of slack allows for the delayed call landing on either side of a
  // frame boundary.
  EXPECT_NEAR(double(game.frames), 0.3 * 60, 1.0);
}

TEST(ScriptRunner, TeleportMovesThePlayerActiveOrNot) {
  {
    Game game;
    ScriptRunner runner(ScriptParser::parse("teleport Marks/Near 0 2 0", "t.script"), game.environment());
    ASSERT_TRUE(runner.start(game.engine));
    // A dead player is switched off; it still has to come back where the script says.
    game.engine.find("Player")->setActive(false);
    EXPECT_EQ(game.loop(runner).exitCode(), 0);
    // The script's 0 2 0 is an offset from the mark, not a position, so the player ends at (1, 2,
    // 1).
    EXPECT_EQ(game.position("Player"), Vec3(1, 2, 1));
  }
  {
    Game game;
    ScriptEnvironment env = game.environment();
    // A player path takes the place of the search by tag: the named object moves and the tagged
    // Player stays where it was.
    env.playerPath = "Marks/Near";
    EXPECT_EQ(game.run("teleport \"Marks/Far Corner\" 0 0 -1", env).exitCode(), 0);
    EXPECT_EQ(game.position("Marks/Near"), Vec3(10, 0, 4));
    EXPECT_EQ(game.position("Player"), Vec3(0, 0, 0));
  }
  {
    Game game;
    ScriptEnvironment env = game.environment();
    env.startScene = "Shed";
    ScriptResult r = game.run("teleport Crate", env);
    EXPECT_EQ(r.message, "t.script:1: teleport: no object tagged Player in the scene");
  }
  {
    Game game;
    ScriptEnvironment env = game.environment();
    // With neither a path nor a tag the runner cannot tell which object is the player, so it
    // refuses and moves nothing.
    env.vocabulary.playerTag.clear();
    ScriptResult r = game.run("teleport Marks/Near", env);
    EXPECT_EQ(r.message, "t.script:1: teleport needs the game to name the player's tag, which this build does not");
    EXPECT_EQ(game.position("Player"), Vec3(0, 0, 0));
  }
}

TEST(ScriptRunner, LoadSceneDestroysLevelStateAsTheGamesRestartDoes) {
  Game game;
  registerFakeGame(game.engine.types());
  ScriptEnvironment env = game.environment();
  env.vocabulary = fakeVocabulary();
  ScriptRunner runner(ScriptParser::parse("frames 1\nload-scene Shed\nexpect scene == Shed", "t.script"), env);
  ASSERT_TRUE(runner.start(game.engine));
  // Both objects are marked to survive loads and differ only in the State component, so that alone
  // decides which one goes.
  ObjectRef keeper = game.engine.createObject("Keeper");
  keeper->addComponent<FakeState>();
  game.engine.dontDestroyOnLoad(keeper);
  ObjectRef survivor = game.engine.createObject("Survivor");
  game.engine.dontDestroyOnLoad(survivor);
  EXPECT_EQ(game.loop(runner).exitCode(), 0);
  // An ObjectRef tests false once its object has been destroyed.
  EXPECT_FALSE(keeper) << "the level state went with the old scene";
  EXPECT_TRUE(survivor) << "objects that are no level state still survive loads";
}

TEST(ScriptRunner, ShorthandsReadTheFieldsTheGameNames) {
  // Builds a bare engine instead of a Game, so the scene holds just the State and Hero objects.
  // The player is inactive, which means the dead check has to find its component on a switched-off
  // object.
  auto game = [](const char* script, bool withPlayer = true) {
    Engine engine;
    engine.addSystem<Input>().setScreenSize({1280, 720});
    registerFakeGame(engine.types());
    engine.loadSceneText("place.json", std::string(R"({ "objects": [
      { "name": "Core", "components": [ { "type": "State", "openAfter": 0.2 } ] })") +
                             (withPlayer ? R"(, { "name": "Player", "active": false,
        "components": [ { "type": "Hero", "down": true } ] })" : "") + "] }",
                         "Place");
    ScriptEnvironment env;
    env.vocabulary = fakeVocabulary();
    env.report = [](std::string_view) {};
    ScriptRunner runner(ScriptParser::parse(script, "t.script"), env);
    while (runner.beforeFrame(engine)) engine.frame(1.0 / 60);
    return runner.result();
  };
  struct Case {
    const char* script;
    int exitCode;
    const char* message;
  };
  // The door opens at 0.2 s: a wait-until of 1 s sees it open, a plain wait of 0.5 s finds it
  // already open, and a limit of 0.1 s runs out first.
  const Case cases[] = {
      {"expect level == 3\nexpect level >= 2\nexpect door closed\nwait-until door open 1\nexpect player dead", 0, ""},
      {"expect level > 3", 1, "t.script:1: expected level > 3, got 3"},
      {"expect door open", 1, "t.script:1: expected door open, got closed"},
      {"wait 0.5\nexpect door closed", 1, "t.script:2: expected door closed, got open"},
      {"expect player alive", 1, "t.script:1: expected player alive, got dead"},
      {"wait-until door open 0.1", 1, "t.script:1: expected door open within 0.1 s, got closed"},
  };
  for (const Case& c : cases) {
    ScriptResult r = game(c.script);
    EXPECT_EQ(r.exitCode(), c.exitCode) << c.script;
    EXPECT_EQ(r.message, c.message) << c.script;
  }
  EXPECT_EQ(game("expect player dead", false).message, "t.script:1: no Hero in the scene");

  // Without the named types, or without a vocabulary at all, the shorthands are a script error
  // before anything runs.
  Engine bare;
  bare.addSystem<Input>();
  bare.loadSceneText("empty.json", R"({ "objects": [] })", "Empty");
  // Two different causes give the same exit code 2: with the vocabulary the types are named but
  // not registered, without it there is no field to read. The message has to tell them apart.
  for (bool named : {true, false})
    for (const char* e : {"level == 1", "door open", "player alive"}) {
      ScriptEnvironment env;
      if (named) env.vocabulary = fakeVocabulary();
      env.report = [](std::string_view) {};
      ScriptRunner runner(ScriptParser::parse(std::string("wait 1\nexpect ") + e, "t.script"), env);
      // The script begins with a wait, so a false from the very first call shows the check was
      // refused before any time passed.
      EXPECT_FALSE(runner.beforeFrame(bare)) << e;
      EXPECT_EQ(runner.exitCode(), 2) << e;
      const char* why = named ? "which this build does not register" : "needs the game to name its field";
      EXPECT_NE(runner.result().message.find(why), std::string::npos) << runner.result().message;
    }
}

TEST(ScriptRunner, NeedsInputAndCanBeAborted) {
  Engine engine;
  ScriptEnvironment env;
  env.report = [](std::string_view) {};
  ScriptRunner without(ScriptParser::parse("wait 1", "t.script"), env);
  // No frame is granted without Input, and the message carries no line number because no command
  // is to blame.
  EXPECT_FALSE(without.beforeFrame(engine));
  EXPECT_EQ(without.result().message, "t.script: the engine has no Input system to drive");

  Game game;
  ScriptRunner runner(ScriptParser::parse("wait 1\nwait 5", "t.script"), game.environment());
  for (int i = 0; i < 70; ++i) {
    ASSERT_TRUE(runner.beforeFrame(game.engine));
    game.engine.frame(1.0 / 60);
  }
  runner.abort("the window was closed");
  EXPECT_FALSE(runner.beforeFrame(game.engine));
  EXPECT_EQ(runner.exitCode(), 1);
  EXPECT_EQ(runner.result().message, "t.script:2: the window was closed");
}
