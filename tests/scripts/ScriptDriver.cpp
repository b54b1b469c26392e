// The game's command line for the console's own script cases: the same headless automation run
// as the game, on small scenes of probe components and the engine's own ones.

#include <string>

#include <CLI/CLI.hpp>

#include "platform/app/PlatformSetup.h"
#include "platform/scene/Engine.h"
#include "platform/script/Automation.h"
#include "scripts/ScriptProbes.h"

int main(int argc, char** argv) {
  CLI::App cli{"script driver"};
  platform::AutomationOptions automation;
  uint64_t seed = 5489u;
  std::string dataDir;
  // Defaults go in before the options are bound: CLI11 writes to a variable only when its option
  // is given, so without --scene the run starts in "Yard".
  automation.startScene = "Yard";
  automation.vocabulary = script_probes::probeVocabulary();
  cli.add_flag("--headless", automation.headless, "Kept for the game's command line; always headless");
  cli.add_option("--script", automation.script);
  cli.add_option("--record", automation.record);
  cli.add_option("--replay", automation.replay);
  cli.add_option("--width", automation.screenSize.x)->check(CLI::Range(1, 16384));
  cli.add_option("--height", automation.screenSize.y)->check(CLI::Range(1, 16384));
  cli.add_option("--data-dir", dataDir)->required();
  cli.add_option("--seed", seed);
  cli.add_option("--scene", automation.startScene);
  cli.add_option("--frames", automation.frames);
  cli.add_option("--fps", automation.fps)->check(CLI::Range(1, 1000));
  // On a parse error this returns from main, so a command line such as --fps 0, outside 1 to 1000,
  // builds no engine.
  CLI11_PARSE(cli, argc, argv);

  platform::EngineConfig config;
  config.seed = seed;
  config.assetDir = SCRIPT_TEST_ASSETS;
  config.dataDir = dataDir;
  platform::Engine engine(config);
  platform::installPlatform(engine);
  script_probes::registerProbeTypes(engine.types());
  // Holder::awake reads this pointer, so it is set before the run starts; while it is null,
  // levelAtStart stays -1. It is good only while the engine lives.
  script_probes::Holder::settings = &engine.settings();
  return platform::runAutomation(engine, automation);
}
