// The game's entry point: reads the command line, sets up the engine and runs it headless or in
// the game window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "game/GameTypes.h"
#include "game/GameVocabulary.h"
#include "platform/app/AssetFolder.h"
#include "platform/app/Desktop.h"
#include "platform/app/Headless.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/render/FrameBench.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/script/Automation.h"
#include "platform/store/SettingsStore.h"

namespace {

/// Loads the chosen scene, or the first of the scene list; false (logged) when it cannot.
bool loadFirstScene(platform::Engine& engine, std::string scene) {
  try {
    engine.loadSceneList();
    if (scene.empty()) {
      if (engine.sceneNames().empty()) throw platform::SceneError("the scene list is empty");
      scene = engine.sceneNames().front();
    }
    engine.loadSceneNow(scene);
    return true;
  } catch (const std::exception& e) {
    platform::logLine(e.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"52 Doors"};
  bool headless = false;
  platform::HeadlessOptions run;
  std::string scene;
  uint64_t seed = 5489u;
  std::string dataDir;
  platform::WindowOptions window;
  std::string screenshot;
  int benchFrames = 0;
  bool verbose = false;
  cli.add_flag("--headless", headless, "Run without a window or sound, at a fixed frame time");
  cli.add_option("--frames", run.frames, "Stop after N frames")->check(CLI::Range(0LL, 1000000000LL));
  cli.add_option("--seconds", run.seconds, "Stop after S seconds of game time")->check(CLI::Range(0.0, 1e7));
  cli.add_option("--fps", run.fps, "Frame rate: fixed when headless, the target in the window")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--scene", scene, "Start in this scene instead of the first of the scene list");
  cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--data-dir", dataDir, "Folder for progress, options and the log");
  cli.add_option("--width", window.width, "Window width")->check(CLI::Range(160, 16384));
  cli.add_option("--height", window.height, "Window height")->check(CLI::Range(120, 16384));
  cli.add_flag("--fullscreen", window.fullscreen, "Open the window full screen");
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE before exiting");
  cli.add_option("--bench-frames", benchFrames, "Time N rendered frames and print the median and 95th percentile")
      ->check(CLI::Range(1, 100000));
  platform::AutomationOptions automation;
  auto* scriptOption = cli.add_option("--script", automation.script,
                                      "Run an automation script: exit 0 passed, 1 a check failed, 2 a script error");
  cli.add_option("--record", automation.record, "Record the session as a script that replays it");
  cli.add_option("--replay", automation.replay, "Play a recorded session back")->excludes(scriptOption);
  cli.add_flag("--verbose", verbose, "Show the log's detail lines and the audio libraries' messages on the terminal");
  CLI11_PARSE(cli, argc, argv);
  platform::setLogVerbose(verbose);
  if (headless && !screenshot.empty()) {
    platform::logLine("--screenshot needs rendering; it cannot be used with --headless");
    return 2;
  }

  platform::AssetLookup assets = platform::findAssetFolder(platform::executablePath(argv[0]));
  if (assets.found.empty()) {
    platform::logLine(assets.missingMessage());
    return 2;
  }
  platform::EngineConfig config;
  config.assetDir = assets.found;
  config.seed = seed;
  // A replay brings its own settings; without --data-dir it must not overwrite the player's.
  platform::RunDataFolder dataFolder(dataDir, !automation.replay.empty());
  config.dataDir = dataFolder.path();
  if (!config.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    platform::startLogFile(config.dataDir / "doors52.log");
  }
  automation.headless = headless;
  automation.startScene = scene;
  automation.screenSize = {window.width, window.height};
  automation.fps = run.fps;
  automation.frames = run.frames;
  automation.seconds = run.seconds;
  automation.vocabulary = gameVocabulary();

  if (headless) {
    platform::Engine engine(config);
    platform::installPlatform(engine);
    registerGameTypes(engine.types());
    if (automation.active()) return platform::runAutomation(engine, automation);
    if (!loadFirstScene(engine, scene)) return 2;
    platform::RunSummary summary = platform::runHeadless(engine, run);
    std::printf("frames %lld, simulated %.3f s, wall %.3f s\n", summary.frames, summary.simulatedSeconds,
                summary.wallSeconds);
    return 0;
  }

  // The window outlives the engine: its renderer frees GL objects while the context exists.
  std::optional<platform::Window> gameWindow;
  try {
    if (benchFrames > 0) window.vsync = false;
    gameWindow.emplace(window);
  } catch (const platform::WindowError& e) {
    platform::logLine(std::string("cannot open the game window: ") + e.what());
    return 3;
  }
  platform::logDebug("rendering with " + gameWindow->glRenderer());
  platform::Engine engine(config);
  platform::installPlatform(engine, {.window = &*gameWindow});
  registerGameTypes(engine.types());
  if (automation.active()) return platform::runAutomationInWindow(engine, *gameWindow, automation);
  if (!loadFirstScene(engine, scene)) return 2;

  if (benchFrames > 0) {
    // Fixed frames as fast as they go, each timed through its swap; nobody plays a benchmark.
    platform::DesktopOptions timing;
    timing.devices = false;
    timing.pauseOnFocusLoss = false;
    timing.finishEachFrame = true;
    platform::WindowHost host(engine, *gameWindow, timing);
    platform::FrameDriver driver(engine, platform::FrameTime::fixed(60));
    driver.add(host);
    auto stats = platform::FrameBench::run(benchFrames, [&] { driver.step(); });
    std::printf("%s\n", platform::FrameBench::describe(stats).c_str());
    return 0;
  }

  platform::DesktopOptions desktop;
  desktop.targetFps = run.fps;
  desktop.frames = run.frames;
  desktop.seconds = run.seconds;
  desktop.screenshot = screenshot;
  return platform::runDesktop(engine, *gameWindow, desktop);
}
