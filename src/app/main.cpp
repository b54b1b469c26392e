// The game's entry point: reads the command line, sets up the engine and runs it.

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "game/GameTypes.h"
#include "platform/app/Headless.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/Automation.h"

int main(int argc, char** argv) {
  CLI::App cli{"52 Doors"};
  bool headless = false;
  platform::HeadlessOptions run;
  std::string scene;
  uint64_t seed = 5489u;
  std::string dataDir;
  cli.add_flag("--headless", headless, "Run without a window or sound, at a fixed frame time");
  cli.add_option("--frames", run.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", run.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--fps", run.fps, "Fixed frame rate of headless runs")->check(CLI::Range(1, 1000));
  cli.add_option("--scene", scene, "Start in this scene instead of the first of the scene list");
  cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--data-dir", dataDir, "Folder for progress, options and the log");
  platform::AutomationOptions automation;
  auto* scriptOption = cli.add_option("--script", automation.script,
                                      "Run an automation script: exit 0 passed, 1 a check failed, 2 a script error");
  cli.add_option("--record", automation.record, "Record the session as a script that replays it");
  cli.add_option("--replay", automation.replay, "Play a recorded session back")->excludes(scriptOption);
  cli.add_option("--width", automation.screenSize.x, "Virtual screen width of headless runs (px)")->check(CLI::Range(1, 16384));
  cli.add_option("--height", automation.screenSize.y, "Virtual screen height of headless runs (px)")->check(CLI::Range(1, 16384));
  CLI11_PARSE(cli, argc, argv);

  platform::EngineConfig config;
  config.seed = seed;
  platform::Engine engine(config);
  registerGameTypes(engine.types());

  try {
    engine.loadSceneList();
    if (scene.empty()) {
      if (engine.sceneNames().empty()) throw platform::SceneError("the scene list is empty");
      scene = engine.sceneNames().front();
    }
    if (!automation.active()) engine.loadSceneNow(scene);
  } catch (const std::exception& e) {
    platform::logLine(e.what());
    return 2;
  }

  if (!headless) platform::logLine("no window in this build yet; running headless");
  if (automation.active()) {
    automation.headless = headless;
    automation.startScene = scene;
    automation.dataDir = dataDir;
    automation.fps = run.fps;
    automation.frames = run.frames;
    automation.seconds = run.seconds;
    return platform::runAutomation(engine, automation);
  }
  platform::RunSummary summary = platform::runHeadless(engine, run);
  std::printf("frames %lld, simulated %.3f s, wall %.3f s\n", summary.frames, summary.simulatedSeconds,
              summary.wallSeconds);
  return 0;
}
