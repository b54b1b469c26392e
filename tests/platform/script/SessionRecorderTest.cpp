/*
 * Checks that a session written by SessionRecorder can be played back as a script and ends in
 * exactly the same state. Recording follows a fixed order: the runner's start loads the scene,
 * begin opens the session, endFrame follows each engine.frame with the same duration, and finish
 * closes it. The file is then run in a new Game, and the two snapshots are compared without
 * tolerance. Other tests cover single input events turned into text and back, the settings written
 * at the top of the file, a path that cannot be written, and the data folder a replay uses.
 */
#include "platform/script/SessionRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "ScriptFixture.h"
#include "platform/script/Automation.h"
#include "platform/script/InputText.h"

using namespace platform;
using script_testing::Game;
using script_testing::TempFolder;

namespace {

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where everything is, exactly, for comparing two runs bit for bit.
struct Snapshot {
  // The four vectors run in parallel: index i stands for the same object in each.
  std::vector<std::string> paths;
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<bool> active;
  double time = 0;
  long long frames = 0;
  // Compares member by member with no tolerance added, so objects visited in another order fail as
  // surely as moved ones.
  bool operator==(const Snapshot&) const = default;
  // GoogleTest finds this function by its name and prints both snapshots with it when they differ.
  // Rotations are compared but not printed, and numbers come out in the stream's default six
  // digits, so two unequal snapshots can look alike in the output.
  friend void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "t=" << s.time << " frames=" << s.frames;
    for (size_t i = 0; i < s.paths.size(); ++i)
      *os << "\n  " << s.paths[i] << " " << s.positions[i].x << "," << s.positions[i].y << "," << s.positions[i].z
          << (s.active[i] ? "" : " inactive");
  }
};

// Walks the tree depth first, each parent before its children and the roots in the engine's order,
// so the order of siblings is part of what is compared.
Snapshot snapshot(Engine& engine) {
  Snapshot s;
  // A std::function rather than auto, because the lambda has to call itself by name.
  std::function<void(Object&)> visit = [&](Object& o) {
    s.paths.push_back(Engine::pathOf(o));
    s.positions.push_back(o.transform().position());
    s.rotations.push_back(o.transform().rotation());
    s.active.push_back(o.activeInHierarchy());
    for (int i = 0; i < o.transform().childCount(); ++i) visit(*o.transform().child(i));
  };
  for (ObjectRef r : engine.roots()) visit(*r);
  s.time = engine.time().time();
  s.frames = engine.time().frameCount();
  return s;
}

// Plays the recorded file to its end in the given game. The caller keeps the game and can look at
// its state afterwards.
ScriptResult replay(Game& game, const std::filesystem::path& file) {
  ScriptRunner runner(ScriptParser::load(file), game.environment());
  return game.loop(runner);
}

}  // namespace

TEST(SessionRecorder, EveryInputEventReadsBackFromItsLine) {
  const glm::ivec2 screen(1280, 720);
  // Where the pointer is taken to be before each event. The writer needs it to tell a plain move,
  // whose motion follows from the two positions, from one with a motion of its own.
  const glm::vec2 lastMouse(100, 100);
  InputEvent resolvedMove = InputEvent::mouseMove({640.5f, 0.25f});
  resolvedMove.hasDelta = true;
  // Gives (540.5, -99.75), just the difference of the positions, so this event counts as a plain
  // move although it carries a delta.
  resolvedMove.delta = resolvedMove.position - lastMouse;
  // The values probe exactness and edges: thirds that have no finite decimal form, both corners of
  // the screen, a negative finger id, and an axis name with a space in it.
  const std::vector<InputEvent> events = {
      InputEvent::keyDown(Key::W),
      InputEvent::keyUp(Key::Digit7),
      InputEvent::keyDown(Key::F5),
      InputEvent::keyDown(Key::LeftShift),
      InputEvent::mouseButtonDown(MouseButton::Left, {12.5f, 700}),
      InputEvent::mouseButtonUp(MouseButton::Right, {0, 0}),
      InputEvent::mouseButtonDown(MouseButton::Middle, {1280, 720}),
      resolvedMove,
      InputEvent::mouseMotion({640, 360}, {3, -4.5f}),
      InputEvent::fingerDown(5, {100, 200}),
      InputEvent::fingerMove(-3, {1.0f / 3, 2}, 99),
      InputEvent::fingerUp(5),
      InputEvent::fingerUpAt(5, {7, 8}, 2),
      InputEvent::controllerAxisMotion(ControllerAxis::RightY, -0.75f),
      InputEvent::controllerAxisMotion(ControllerAxis::LeftTrigger, 1.0f / 3),
      InputEvent::controllerButtonDown(ControllerButton::DPadLeft),
      InputEvent::controllerButtonUp(ControllerButton::South),
      InputEvent::controllerRemoved(),
      InputEvent::axisHold("Mouse Y", 0.3f),
      InputEvent::buttonHold("RightTrigger", true),
      InputEvent::buttonHold("Jump", false),
      InputEvent::focusLost(),
      InputEvent::background(),
  };
  for (const InputEvent& e : events) {
    auto line = InputText::line(e, screen, lastMouse);
    ASSERT_TRUE(line) << int(e.type);
    ScriptCommand c = ScriptParser::parse(*line, "t").commands.at(0);
    ASSERT_EQ(c.kind, CommandKind::Input) << *line;
    InputEvent back = c.event;
    // A point is written as a fraction of the screen, so it has to be turned back into pixels of
    // the same screen before the comparison. The result must match the original exactly.
    if (c.atPoint) back.position = fractionToPixels(c.point, screen);
    EXPECT_EQ(back.type, e.type) << *line;
    EXPECT_EQ(back.key, e.key) << *line;
    EXPECT_EQ(back.mouseButton, e.mouseButton) << *line;
    EXPECT_EQ(back.controllerAxis, e.controllerAxis) << *line;
    EXPECT_EQ(back.controllerButton, e.controllerButton) << *line;
    EXPECT_EQ(back.finger, e.finger) << *line;
    EXPECT_EQ(back.touchDevice, e.touchDevice) << *line;
    EXPECT_EQ(back.value, e.value) << *line;
    EXPECT_EQ(back.name, e.name) << *line;
    EXPECT_EQ(back.hasPosition, e.hasPosition) << *line;
    if (e.hasPosition && c.atPoint) {
      EXPECT_EQ(back.position, e.position) << *line;
    }
    if (e.type == InputEventType::MouseMove) {
      // A plain move gets its motion from the last position again; only other motions are written.
      glm::vec2 delta = back.hasDelta ? back.delta : back.position - lastMouse;
      EXPECT_EQ(delta, e.delta) << *line;
    }
  }
  // A key without a name has no text form, so the writer returns no line.
  EXPECT_FALSE(InputText::line(InputEvent::keyDown(Key::Unknown), screen, lastMouse));
}

TEST(SessionRecorder, AReplayEndsInTheSameStateFrameByFrame) {
  TempFolder folder;
  const auto file = folder.path() / "session.txt";
  Snapshot recorded;
  int jumps = 0;
  float lookX = 0;
  {
    // A player: uneven frames (one long enough to be cut to five physics steps), keys, a game
    // pad, a finger, a locked-cursor look, with random drift under a seed of its own.
    Game game(77);
    // The empty script serves only to load the start scene through start. The frames below are
    // driven by hand, as a window would drive them.
    ScriptRunner runner(ScriptParser::parse("", "none"), game.environment());
    ASSERT_TRUE(runner.start(game.engine));
    SessionRecorder recorder(file);
    recorder.begin(game.engine, &game.settings, 77);
    // Seven lengths repeated over 140 frames, twenty rounds in all.
    const double durations[] = {0.016, 0.034, 0.0071, 0.2, 0.016, 0.021, 0.0166};
    for (int frame = 0; frame < 140; ++frame) {
      // Events are posted before engine.frame, so the frame takes them in and the endFrame after
      // it writes them together with that frame's length.
      Input& in = game.input;
      if (frame == 2) in.post(InputEvent::keyDown(Key::W));
      if (frame == 5) in.post(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, -0.6f));
      // The button goes down before the motions and is not released, because the look under test
      // is the one with the button held.
      if (frame == 9) in.post(InputEvent::mouseButtonDown(MouseButton::Right, {300, 200}));
      if (frame >= 10 && frame < 20) in.post(InputEvent::mouseMotion({300, 200}, {7, 0}));
      if (frame == 30) in.post(InputEvent::keyDown(Key::Space));
      if (frame == 34) in.post(InputEvent::keyUp(Key::Space));
      if (frame == 40) in.post(InputEvent::fingerDown(42, {1000.25f, 10}, 3));
      if (frame > 40 && frame < 50) in.post(InputEvent::fingerMove(42, {1000.25f - float(frame), 10.5f}, 3));
      if (frame == 50) in.post(InputEvent::fingerUp(42, 3));
      if (frame == 60) in.post(InputEvent::keyUp(Key::W));
      if (frame == 61) in.post(InputEvent::controllerRemoved());
      double dt = durations[frame % std::size(durations)];
      game.engine.frame(dt);
      recorder.endFrame(dt);
    }
    recorder.finish(game.engine);
    EXPECT_EQ(recorder.framesWritten(), 140);
    recorded = snapshot(game.engine);
    jumps = game.probe<script_probes::Walker>("Player").jumps;
    // Index 0 is the first object the snapshot visits, so this relies on the player being the
    // first root of the scene. Without the check, a player who never moved would make the
    // comparison below prove little.
    EXPECT_GT(recorded.positions[0].z, 0.5f) << "the player walked";
    EXPECT_EQ(jumps, 1);
    // Ten locked-cursor motions of 7 pixels with the right button held.
    lookX = game.probe<script_probes::PointerCounter>("Pad").lookX;
    // Here the sum of ten float additions is held against a product, hence the tolerance. The
    // replay further down has to repeat the same additions, so there the values must be equal.
    EXPECT_NEAR(lookX, 70 * game.input.mouseAxisPerPixel(), 1e-4);
  }
  Game replayed;  // seeded otherwise: the recording brings its own seed
  ScriptResult r = replay(replayed, file);
  EXPECT_EQ(r.exitCode(), 0) << r.message;
  // One recorded frame becomes one step, so the counts agree.
  EXPECT_EQ(replayed.frames, 140);
  EXPECT_EQ(snapshot(replayed.engine), recorded);
  EXPECT_EQ(replayed.probe<script_probes::Walker>("Player").jumps, jumps);
  EXPECT_EQ(replayed.probe<script_probes::PointerCounter>("Pad").lookX, lookX);
}

TEST(SessionRecorder, RecordsAScriptedRunThatReplaysToTheSameState) {
  TempFolder folder;
  const auto file = folder.path() / "scripted.txt";
  Snapshot recorded;
  {
    Game game;
    ScriptRunner runner(ScriptParser::parse("axis Vertical 1\ntap 0.2 0.3\ndrag 1 0.9 0.9 0.1 0.1 0.3\n"
                                            "key tap space\naxis Vertical 0\nwait 0.5",
                                            "t.script"),
                        game.environment());
    ASSERT_TRUE(runner.start(game.engine));
    SessionRecorder recorder(file);
    recorder.begin(game.engine, &game.settings, 5489);
    // The runner posts the script's input in beforeFrame, the engine takes it in, and endFrame
    // writes it. The file thus holds the frames and events the script led to.
    while (runner.beforeFrame(game.engine)) {
      game.engine.frame(1.0 / 60);
      recorder.endFrame(1.0 / 60);
    }
    recorder.finish(game.engine);
    recorded = snapshot(game.engine);
  }
  Game replayed;
  EXPECT_EQ(replay(replayed, file).exitCode(), 0);
  EXPECT_EQ(snapshot(replayed.engine), recorded);

  // The closing checks catch a replay that goes elsewhere.
  std::string text = readText(file);
  size_t at = text.find("load-scene Yard\n");
  ASSERT_NE(at, std::string::npos);
  // The searched line is 16 characters long with its line break, so the text goes in right after
  // it: the scene has been asked for and no step has run yet. Another walking speed then leads the
  // player elsewhere, and a position check at the end of the file has to notice.
  text.insert(at + 16, "set Player Walker.speed 3\n");
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the replay reads it.
  std::ofstream(folder.path() / "drifted.txt") << text;
  Game drifted;
  ScriptResult r = replay(drifted, folder.path() / "drifted.txt");
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_NE(r.message.find("expected Player Transform.position == "), std::string::npos) << r.message;
}

TEST(SessionRecorder, APhysicsSceneReplaysBitForBit) {
  TempFolder folder;
  const auto file = folder.path() / "court.txt";
  Snapshot recorded;
  {
    Game game;
    ScriptEnvironment env = game.environment();
    // The start scene is changed for the recording alone. The replaying game starts from its own
    // default, and the load-scene line in the file has to bring Court back.
    env.startScene = "Court";
    ScriptRunner runner(ScriptParser::parse("axis Vertical 1\naxis Horizontal 0.3\nwait 1.2\naxis Vertical 0\n"
                                            "key tap space\nwait 1\n",
                                            "t.script"),
                        env);
    ASSERT_TRUE(runner.start(game.engine));
    SessionRecorder recorder(file);
    recorder.begin(game.engine, &game.settings, 5489);
    // Uneven frames, as a window gives them.
    const double durations[] = {0.011, 0.019, 0.016, 0.043, 0.008};
    for (int frame = 0; runner.beforeFrame(game.engine); ++frame) {
      double dt = durations[frame % std::size(durations)];
      game.engine.frame(dt);
      recorder.endFrame(dt);
    }
    recorder.finish(game.engine);
    recorded = snapshot(game.engine);
    // Makes sure something happened: a stack left standing would replay equally well without
    // testing the physics.
    EXPECT_NE(game.position("Stack/Top"), Vec3(1, 2.5, 3)) << "the ball knocked the stack";
  }
  Game replayed;
  EXPECT_EQ(replay(replayed, file).exitCode(), 0);
  EXPECT_EQ(snapshot(replayed.engine), recorded);
}

TEST(SessionRecorder, TheSettingsAtTheStartComeBackBeforeTheSceneLoads) {
  TempFolder folder;
  const auto file = folder.path() / "settings.txt";
  {
    Game game;
    game.settings.setInt("Level", 6);
    game.settings.setFloat("Sensivity", 0.35f);
    game.settings.setInt("Two Words", -1);
    ScriptRunner runner(ScriptParser::parse("", "none"), game.environment());
    ASSERT_TRUE(runner.start(game.engine));
    SessionRecorder recorder(file);
    recorder.begin(game.engine, &game.settings, 5489);
    game.engine.frame(0.02);
    recorder.endFrame(0.02);
    recorder.finish(game.engine);
  }
  std::string text = readText(file);
  // The order matters: the old settings are cleared, the recorded ones set, and only then is the
  // scene loaded, so that its objects start with the recorded values. A key with a space is put in
  // quotes.
  const char* header =
      "seed 5489\nwindow 1280 720\npref clear\npref set Level int 6\npref set Sensivity float 0.35\n"
      "pref set \"Two Words\" int -1\nload-scene Yard\nstep 0.02\n";
  EXPECT_NE(text.find(header), std::string::npos) << text;

  Game replayed;
  // A setting the recording does not know, planted to show that "pref clear" removes what the
  // replaying game held before.
  replayed.settings.setInt("Other", 9);
  ScriptResult r = replay(replayed, file);
  EXPECT_EQ(r.exitCode(), 0) << r.message;
  EXPECT_EQ(replayed.settings.getInt("Level"), 6);
  // Compared exactly: the decimal text 0.35 has to read back as the same float.
  EXPECT_EQ(replayed.settings.getFloat("Sensivity"), 0.35f);
  EXPECT_EQ(replayed.settings.getInt("Two Words"), -1);
  EXPECT_FALSE(replayed.settings.hasKey("Other"));
  // Holder took this value when the scene started, so a 6 here shows the settings were in place
  // before the load.
  EXPECT_EQ(replayed.probe<script_probes::Holder>("Hub").levelAtStart, 6);
}

TEST(SessionRecorder, RefusesAFileItCannotWrite) {
  try {
    // The constructor itself opens the file, so a bad path shows before any frame is recorded.
    SessionRecorder recorder("/nonexistent/folder/session.txt");
    FAIL() << "opened a file in a missing folder";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/folder/session.txt: cannot be written");
  }
}

TEST(Automation, AReplayWithoutADataFolderLeavesThePlayersSettingsAlone) {
  TempFolder home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate what the pointer refers to. Afterwards the
  // pointer only tells whether the variable was set at all.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  {
    // Plays the part of the settings a player already has. The block closes this store before
    // anything else opens the folder.
    SettingsStore player(SettingsStore::defaultFolder());
    player.setInt("Level", 12);
    ASSERT_TRUE(player.flush());
  }
  // Without a given folder and without a replay the default one is used, and a given folder wins
  // even for a replay. The remaining case, a replay with no folder, is the one tested below.
  EXPECT_EQ(RunDataFolder("", false).path(), SettingsStore::defaultFolder());
  EXPECT_EQ(RunDataFolder("given", true).path(), "given");

  std::ofstream(home.path() / "session.txt") << "pref clear\npref set Level int 1\nload-scene Yard\n"
                                                "step 0.02\nexpect pref Level == 1\n";
  std::filesystem::path scratch;
  {
    // Declared before the engine and so destroyed after it: the engine's store is closed by the
    // time the temporary folder is removed.
    RunDataFolder folder("", true);
    scratch = folder.path();
    EXPECT_NE(scratch, SettingsStore::defaultFolder());
    Engine engine(Game::config(5489, folder.path()));
    script_probes::registerProbeTypes(engine.types());
    AutomationOptions options;
    options.replay = (home.path() / "session.txt").string();
    EXPECT_EQ(runAutomation(engine, options), 0);
    // The script's 1 must land in the temporary store, while the player's 12 is read again from
    // the default folder once the run is over.
    EXPECT_EQ(engine.settings().getInt("Level"), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch)) << "the temporary folder goes with the run";
  {
    SettingsStore player(SettingsStore::defaultFolder());
    EXPECT_EQ(player.getInt("Level"), 12);
  }
  // The environment belongs to the whole test process, so the variable gets its old value back, or
  // is removed if it was not set before.
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}
