// The commands that lean on other layers (camera, UI, on-screen controls, renderer), driven
// through stand-in hooks: what reaches Input is what a player's fingers would do.

#include <gtest/gtest.h>

#include "ScriptFixture.h"

using namespace platform;
using script_testing::Game;

namespace {

// Every finger event the game saw, one line per event with the frame it came in.
class FingerLog : public Component {
 public:
  struct Entry {
    long long frame;
    TouchPhase phase;
    glm::vec2 position;
  };
  std::vector<Entry> entries;
  // Several events may arrive in one update; they share a frame number and keep the order Input
  // lists them in.
  void update() override {
    for (const FingerEvent& e : engine().system<Input>()->fingerEvents())
      entries.push_back({engine().time().frameCount(), e.phase, e.position});
  }
};

// This run hides both run overloads of Game, so tests here must pass an environment. It splits the
// start from the loop to get the log in place before the first frame.
struct HookedGame : Game {
  FingerLog* log = nullptr;

  ScriptResult run(const std::string& text, ScriptEnvironment env) {
    ScriptRunner runner(ScriptParser::parse(text, "t.script"), std::move(env));
    // A script refused at the start returns here with log still null, so tests check the result
    // before they read the log.
    if (!runner.start(engine)) return runner.result();
    // Pad is looked up without a check, so it must exist once start has succeeded.
    log = engine.find("Pad")->addComponent<FingerLog>().get();
    return loop(runner);
  }
};

// A camera at z = -6 looking along +z: 100 pixels per unit around the screen's centre.
std::optional<glm::vec3> toScreen(Engine&, glm::vec3 world) {
  // The third value is the depth in front of the camera, zero at z = -6. Depth does not scale x
  // and y, so world 1,0 lands on 740,360 at whatever distance.
  return glm::vec3(640 + world.x * 100, 360 + world.y * 100, world.z + 6);
}

}  // namespace

TEST(ScriptHooks, TapObjectTapsWhereTheCameraSeesIt) {
  HookedGame game;
  // The environment points at this game's settings and echo lists, and later games run with copies
  // of it, so this game has to outlive those runs.
  ScriptEnvironment env = game.environment();
  env.hooks.worldToScreen = toScreen;
  ScriptResult r = game.run("tap-object Marks/Near\nexpect Pad PointerCounter.lastRelease == 740,360", env);
  EXPECT_EQ(r.exitCode(), 0) << r.message;
  EXPECT_EQ(game.probe<script_probes::PointerCounter>("Pad").presses, 1);
  EXPECT_EQ(game.frames, 3);

  struct Case {
    const char* setup;
    const char* message;
  };
  const Case cases[] = {
      {"set \"Marks/Near\" Transform.position 0,0,-7", "t.script:2: 'Marks/Near' is behind the camera"},
      {"set \"Marks/Near\" Transform.position 0,0,-6", "t.script:2: 'Marks/Near' is behind the camera"},
      {"set \"Marks/Near\" Transform.position 6.4,0,1", "t.script:2: 'Marks/Near' is off screen (at 1280, 360 px)"},
      {"set \"Marks/Near\" Transform.position 0,-4,1", "t.script:2: 'Marks/Near' is off screen (at 640, -40 px)"},
  };
  // A fresh game for each case keeps one case's moved marker from reaching the next.
  for (const Case& c : cases) {
    HookedGame g;
    EXPECT_EQ(g.run(std::string(c.setup) + "\ntap-object Marks/Near", env).message, c.message);
  }
  HookedGame noCamera;
  // An empty answer from the hook means there is no camera at all, which is reported differently
  // from a point that cannot be seen.
  env.hooks.worldToScreen = [](Engine&, glm::vec3) { return std::optional<glm::vec3>(); };
  EXPECT_EQ(noCamera.run("tap-object Marks/Near", env).message, "t.script:1: tap-object: there is no main camera");
}

TEST(ScriptHooks, ClickUiPressesTheElementsCentreOrSaysWhyNot) {
  HookedGame game;
  ScriptEnvironment env = game.environment();
  // The hook answers with either a point to press or the reason there is none; that reason ends up
  // after the colon in the script's message.
  env.hooks.uiClickPoint = [](Engine&, Object& element) {
    if (element.name == "Near") return UiClickTarget{glm::vec2(100, 50), ""};
    return UiClickTarget{std::nullopt, "not interactable"};
  };
  ScriptResult r = game.run("click-ui Marks/Near\nexpect Pad PointerCounter.lastPress == 100,50", env);
  EXPECT_EQ(r.exitCode(), 0) << r.message;
  EXPECT_EQ(game.probe<script_probes::PointerCounter>("Pad").releases, 1);

  HookedGame refused;
  EXPECT_EQ(refused.run("click-ui Hub", env).message, "t.script:1: cannot click 'Hub': not interactable");
  HookedGame missing;
  // The path is looked up first: had the hook been asked, the message would have ended in its "not
  // interactable".
  EXPECT_EQ(missing.run("click-ui \"Player UI/Settings\"", env).message,
            "t.script:1: unknown object path 'Player UI/Settings'");
}

TEST(ScriptHooks, StickPressesAtItsCentreAndHoldsTheDeflection) {
  HookedGame game;
  ScriptEnvironment env = game.environment();
  // Centre 200,150 and radius 50: a deflection of 1 moves the finger 50 pixels, so "stick 0 -0.5"
  // puts it at 200,125.
  env.hooks.moveStick = [](Engine&, const ScriptVocabulary&) {
    return std::optional<StickArea>(StickArea{{200, 150}, 50});
  };
  // Without seconds a deflection lasts until the next stick command; the last line gives 0.5
  // seconds and so lets go by itself.
  ScriptResult r = game.run(
      "stick 1 0\n"
      "frames 3\n"
      "stick 0 -0.5\n"
      "stick release\n"
      "stick 0 1 0.5\n",
      env);
  // This must stop the test on failure, since the log may be null when the script never started.
  ASSERT_EQ(r.exitCode(), 0) << r.message;
  using P = TouchPhase;
  std::vector<std::pair<P, glm::vec2>> seen;
  for (const auto& e : game.log->entries) seen.emplace_back(e.phase, e.position);
  const std::vector<std::pair<P, glm::vec2>> expected = {
      {P::Began, {200, 150}}, {P::Moved, {250, 150}},  // press at the centre, then deflect
      {P::Moved, {200, 125}},                           // a new deflection moves the same finger
      {P::Ended, {200, 125}},                           // stick release
      {P::Began, {200, 150}}, {P::Moved, {200, 200}},   // up is +y in pixels too
      {P::Ended, {200, 200}},                           // let go after its seconds
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(game.probe<script_probes::PointerCounter>("Pad").maxTouches, 1);
  // Held half a second after the deflection, let go in the frame after.
  const auto& last = game.log->entries;
  // 0.5 seconds at 60 frames a second are 30 frames, and the release comes one later, hence 31.
  // The entry before the last is the final Moved.
  EXPECT_EQ(last.back().frame - last[last.size() - 2].frame, 31);
}

TEST(ScriptHooks, TapsUseAFreeFingerWhileTheScriptHoldsOne) {
  struct Case {
    const char* hold;
    const char* tap;
    glm::vec2 at;
  };
  // The tap points are chosen away from the held finger: 0.9 0.9 is 1152,648 on the 1280 by 720
  // screen and the stick stays near 200,150, while 0.5 0.5 is 640,360.
  const Case cases[] = {
      {"stick 0 1", "tap 0.5 0.5", {640, 360}},
      {"touch down 4 0.9 0.9", "tap 0.5 0.5", {640, 360}},
      {"stick 0 1", "tap-object Marks/Near", {740, 360}},
      {"touch down 4 0.9 0.9\nframes 1", "click-ui Marks/Near", {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hold) + " / " + c.tap);
    HookedGame game;
    ScriptEnvironment env = game.environment();
    env.hooks.moveStick = [](Engine&, const ScriptVocabulary&) { return std::optional<StickArea>(StickArea{{200, 150}, 50}); };
    env.hooks.worldToScreen = toScreen;
    env.hooks.uiClickPoint = [](Engine&, Object&) { return UiClickTarget{glm::vec2(100, 50), ""}; };
    ScriptResult r = game.run(std::string(c.hold) + "\n" + c.tap + "\nframes 1", env);
    ASSERT_EQ(r.exitCode(), 0) << r.message;
    // Filtering by position separates the tap's events from those of the held finger, which never
    // reaches that point.
    std::vector<TouchPhase> atTap;
    for (const auto& e : game.log->entries)
      if (e.position == c.at) atTap.push_back(e.phase);
    EXPECT_EQ(atTap, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(game.probe<script_probes::PointerCounter>("Pad").maxTouches, 2) << "the held finger stays down";
  }
}

TEST(ScriptHooks, LookDragsAcrossTheTouchLookArea) {
  HookedGame game;
  ScriptEnvironment env = game.environment();
  // The drag starts here and ends at the start plus the asked distance: 900 + 120 = 1020 and 400 -
  // 60 = 340. Negative y is down.
  env.hooks.lookStart = [](Engine&, const ScriptVocabulary&) { return std::optional<glm::vec2>(glm::vec2(900, 400)); };
  ASSERT_EQ(game.run("look 120 -60 0.25", env).exitCode(), 0);
  const auto& log = game.log->entries;
  // At least a press, two moves and a release, so the loop below has steps to compare.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front().phase, TouchPhase::Began);
  EXPECT_EQ(log.front().position, glm::vec2(900, 400));
  EXPECT_EQ(log.back().phase, TouchPhase::Ended);
  EXPECT_EQ(log.back().position, glm::vec2(1020, 340));
  // Right and down in even steps, one a frame.
  for (size_t i = 1; i + 1 < log.size(); ++i) {
    EXPECT_EQ(log[i].phase, TouchPhase::Moved);
    // The small allowance absorbs float rounding; a step backwards larger than that fails.
    EXPECT_GT(log[i].position.x, log[i - 1].position.x - 1e-3f);
    EXPECT_LT(log[i].position.y, log[i - 1].position.y + 1e-3f);
  }
  // 0.25 seconds are 15 frames; one more or less is accepted.
  EXPECT_NEAR(double(log.back().frame - log.front().frame), 0.25 * 60, 1.0);
}

TEST(ScriptHooks, StickAndLookNeedTheirAreaInTheScene) {
  // A hook that is not set and a hook that finds no area must give the same message.
  for (bool hookPresent : {false, true}) {
    HookedGame game;
    ScriptEnvironment env = game.environment();
    if (hookPresent) {
      env.hooks.moveStick = [](Engine&, const ScriptVocabulary&) { return std::optional<StickArea>(); };
      env.hooks.lookStart = [](Engine&, const ScriptVocabulary&) { return std::optional<glm::vec2>(); };
    }
    EXPECT_EQ(game.run("stick 0 1", env).message,
              "t.script:1: the on-screen move stick is not available in this scene");
    HookedGame other;
    EXPECT_EQ(other.run("wait 0.1\nlook 10 0", env).message,
              "t.script:2: the touch-look area is not available in this scene");
    // The wait's 0.1 seconds ran as 6 frames before the failure, so the area is looked for when
    // the command is reached, not at the start.
    EXPECT_EQ(other.frames, 6);
  }
}

TEST(ScriptHooks, ScreenshotGoesToTheRenderer) {
  HookedGame game;
  ScriptEnvironment env = game.environment();
  env.headless = false;
  // The renderer is asked before a frame and writes the file after that frame's render stage.
  std::vector<std::string> calls;
  // An empty string accepts the request; other text is the reason for refusing it. The frame count
  // is that of the last frame run, so the picture belongs to the one after it.
  env.hooks.screenshot = [&](Engine& e, const std::filesystem::path& file) {
    calls.push_back("ask " + file.string() + " before frame " + std::to_string(e.time().frameCount() + 1));
    return file.extension() == ".png" ? std::string() : std::string("only PNG files are written");
  };
  // The list is shared by the runs below. The first script adds two calls and gets an empty,
  // successful result; by the time of "late.png" the list is longer, so that result fails.
  env.hooks.screenshotResult = [&](Engine& e) {
    calls.push_back("result after frame " + std::to_string(e.time().frameCount()));
    return calls.size() > 2 ? std::string("disk full") : std::string();
  };
  EXPECT_EQ(game.run("frames 1\nscreenshot \"shots/first frame.png\"\nframes 2", env).exitCode(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"ask shots/first frame.png before frame 2", "result after frame 2"}));
  // One frame before the picture, one for the picture itself and two after it.
  EXPECT_EQ(game.frames, 4);
  HookedGame refused;
  EXPECT_EQ(refused.run("screenshot shot.bmp", env).message,
            "t.script:1: screenshot shot.bmp: only PNG files are written");
  HookedGame failed;
  EXPECT_EQ(failed.run("screenshot late.png", env).message, "t.script:1: screenshot late.png: disk full");

  HookedGame noRenderer;
  env.hooks.screenshot = nullptr;
  EXPECT_EQ(noRenderer.run("wait 1\nscreenshot a.png", env).message,
            "t.script:2: screenshot needs the renderer, which this build does not have");
  // Unlike a missing stick area, a missing renderer is found before any frame runs, even with a
  // wait on the line before.
  EXPECT_EQ(noRenderer.frames, 0);
}
