// A recording played back: parsed, checked against the registry and run frame by frame on the
// console's probe scenes, for at most a second of frames. It passes, fails a check or stops with
// a script error; it never crashes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/app/PlatformSetup.h"
#include "platform/log/Failures.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/PlatformHooks.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptRunner.h"
#include "scripts/ScriptProbes.h"

namespace {

constexpr int kMaxFrames = 60;

platform::Engine& engine() {
  static platform::Engine* e = [] {
    platform::setLogEcho(false);
    std::string folder = (std::filesystem::temp_directory_path() / "doors52-replay-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    platform::EngineConfig config;
    config.assetDir = SCRIPT_TEST_ASSETS;
    config.dataDir = folder;
    auto* made = new platform::Engine(config);
    platform::installPlatform(*made);
    script_probes::registerProbeTypes(made->types());
    script_probes::Holder::settings = &made->settings();
    made->loadSceneList();
    return made;
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Recordings can set fields to values the probes fail on; that is contained, not a fault.
  static platform::failures::Provoked provoked;
  platform::Engine& e = engine();
  platform::Script script;
  try {
    script = platform::ScriptParser::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.replay");
  } catch (const platform::ScriptError&) {
    return 0;
  }
  platform::ScriptEnvironment env;
  env.settings = &e.settings();
  env.startScene = "Yard";
  env.vocabulary = script_probes::probeVocabulary();
  env.hooks = platform::platformHooks();
  env.echo = [](std::string_view) {};
  env.report = [](std::string_view) {};
  {
    platform::ScriptRunner runner(std::move(script), std::move(env));
    for (int frame = 0; frame < kMaxFrames && runner.beforeFrame(e); ++frame)
      e.frame(runner.frameSeconds().value_or(1.0 / 60));
  }
  platform::clearRecentLog();
  return 0;
}
