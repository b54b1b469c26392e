// A whole scene file through the game's registry: refused with a SceneError or loaded, never a
// crash. Loaded scenes replace each other in one engine, as the game's scene loads do.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Failures.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace {

platform::Engine& engine() {
  static platform::Engine* e = [] {
    platform::setLogEcho(false);
    auto* made = new platform::Engine(platform::EngineConfig{});
    platform::installPlatform(*made);
    registerGameTypes(made->types());
    return made;
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A strange scene may well make a component's creation step fail; that is contained, not a fault.
  static platform::failures::Provoked provoked;
  platform::Engine& e = engine();
  try {
    e.loadSceneText("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), "Fuzz");
  } catch (const platform::SceneError&) {
  }
  platform::clearRecentLog();
  return 0;
}
