// The game's entry point: reads the command line, sets up the engine and runs it.

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "game/GameTypes.h"
#include "platform/app/Headless.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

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
  CLI11_PARSE(cli, argc, argv);

  platform::EngineConfig config;
  config.seed = seed;
  config.dataDir = dataDir.empty() ? platform::SettingsStore::defaultFolder() : std::filesystem::path(dataDir);
  if (!headless) platform::setLogFile(config.dataDir / "doors52.log");
  platform::Engine engine(config);
  platform::installPlatform(engine, {.audioOutput = !headless});
  registerGameTypes(engine.types());

  try {
    engine.loadSceneList();
    if (scene.empty()) {
      if (engine.sceneNames().empty()) throw platform::SceneError("the scene list is empty");
      scene = engine.sceneNames().front();
    }
    engine.loadSceneNow(scene);
  } catch (const std::exception& e) {
    platform::logLine(e.what());
    return 2;
  }

  if (!headless) platform::logLine("no window in this build yet; running headless");
  platform::RunSummary summary = platform::runHeadless(engine, run);
  std::printf("frames %lld, simulated %.3f s, wall %.3f s\n", summary.frames, summary.simulatedSeconds,
              summary.wallSeconds);
  return 0;
}
