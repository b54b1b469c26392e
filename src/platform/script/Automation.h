#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/script/ScriptHooks.h"

namespace platform {

class Engine;
class SettingsStore;

/// What the command line asks of the automation console.
struct AutomationOptions {
  std::string script;  ///< --script FILE: run these commands from the first frame
  std::string record;  ///< --record FILE: write the session as a replayable script
  std::string replay;  ///< --replay FILE: play a recorded session back
  /// Virtual screen of headless runs (pixels): --width, --height.
  glm::ivec2 screenSize{1280, 720};
  bool headless = true;
  /// The scene the run starts in unless the script loads another before time passes.
  std::string startScene;
  /// Settings folder (--data-dir). Empty: the user's folder, except that a replay then runs on a
  /// fresh temporary folder, so playing a session back never overwrites the player's progress.
  std::string dataDir;
  /// Frames per second of headless runs; without a script, where to stop (-1: never).
  int fps = 60;
  long long frames = -1;
  double seconds = -1;
  /// Where the layers that exist provide what some commands need.
  ScriptHooks hooks;

  bool active() const { return !script.empty() || !record.empty() || !replay.empty(); }
};

/// Runs the game headless under automation: a script, a replay or a recorded session, and
/// returns the exit code: 0 when the script ended with every check passed, 1 at the first failed
/// check, 2 on a script error (the message, "FILE:LINE: ...", goes to stderr). Adds an Input
/// system when the engine has none; sets its screen to options.screenSize. With `settings` null
/// the run opens its own store (see AutomationOptions::dataDir).
int runAutomation(Engine& engine, const AutomationOptions& options, SettingsStore* settings = nullptr);

}  // namespace platform
