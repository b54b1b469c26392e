// The game's entry point: reads the command line, sets up the engine and runs it headless or in
// the game window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "CommandLine.h"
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
#include "platform/script/Monkey.h"
#include "platform/script/PageQuery.h"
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
  CommandLine command = parseCommandLine(argc, argv);
  if (command.exitCode) {
    std::fprintf(*command.exitCode == 0 ? stdout : stderr, "%s\n", command.message.c_str());
    return *command.exitCode;
  }
  GameOptions& o = command.options;
  const bool headless = o.headless;
  platform::HeadlessOptions& run = o.run;
  const std::string& scene = o.scene;
  platform::WindowOptions& window = o.window;
  const int benchFrames = o.benchFrames;
  platform::AutomationOptions& automation = o.automation;
  platform::setLogVerbose(o.verbose);

  platform::AssetLookup assets = platform::findAssetFolder(platform::executablePath(argv[0]));
  if (assets.found.empty()) {
    platform::logLine(assets.missingMessage());
    return 2;
  }
  platform::EngineConfig config;
  config.assetDir = assets.found;
  config.seed = o.seed;
  // A replay brings its own settings and a script may set or clear them; without --data-dir
  // neither may overwrite the player's.
  const bool monkey = o.monkeySeconds > 0;
  platform::RunDataFolder dataFolder(o.dataDir, monkey || !automation.replay.empty() || !automation.script.empty());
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

  if (monkey) {
    // Watched from before the engine is made until after it is gone: teardown failures count.
    platform::FailureWatch failures;
    platform::MonkeyTally tally;
    {
      platform::Engine engine(config);
      platform::installPlatform(engine);
      registerGameTypes(engine.types());
      platform::MonkeyOptions play;
      play.seconds = o.monkeySeconds;
      play.seed = o.seed;
      play.screenSize = {window.width, window.height};
      play.startScene = scene;
      play.vocabulary = gameVocabulary();
      play.words = gameMonkeyWords();
      tally = platform::runMonkey(engine, play, run.fps);
    }
    std::fputs(platform::describeMonkey(tally, failures).c_str(), stdout);
    return platform::monkeyExitCode(tally, failures);
  }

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

#ifdef __EMSCRIPTEN__
  platform::servePageQueries(engine, gameVocabulary());
#endif
  platform::DesktopOptions desktop;
  desktop.targetFps = run.fps;
  desktop.frames = run.frames;
  desktop.seconds = run.seconds;
  desktop.screenshot = o.screenshot;
  return platform::runDesktop(engine, *gameWindow, desktop);
}
