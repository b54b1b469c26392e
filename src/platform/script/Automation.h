#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "platform/script/PlatformHooks.h"
#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;
class Window;

/// What the command line asks of the automation console.
struct AutomationOptions {
  std::string script;  ///< --script FILE: run these commands from the first frame
  std::string record;  ///< --record FILE: write the session as a replayable script
  std::string replay;  ///< --replay FILE: play a recorded session back
  /// Virtual screen of headless runs (pixels); a window uses its own size.
  glm::ivec2 screenSize{1280, 720};
  bool headless = true;
  /// The scene the run starts in unless the script loads another before time passes; empty:
  /// the first of the scene list.
  std::string startScene;
  /// The object teleport moves; empty: the first object with the vocabulary's player tag.
  std::string playerPath;
  /// The game's names for the console's shorthands and gestures.
  ScriptVocabulary vocabulary;
  /// Frame rate: fixed when headless, the target in the window. Without a script or replay,
  /// where to stop (-1: never).
  int fps = 60;
  long long frames = -1;
  double seconds = -1;
  /// What the engine's layers provide to some commands (tap-object, click-ui, screenshot).
  ScriptHooks hooks = platformHooks();

  bool active() const { return !script.empty() || !record.empty() || !replay.empty(); }
};

/// The settings folder of a run: `dataDir` when given; otherwise the user's folder, except for a
/// `scratch` run (a replay or a script), which gets a fresh temporary folder (removed with this
/// object) so that a session played back or a script's settings commands never overwrite the
/// player's progress (empty, so no store, when no temporary folder can be made). Keep it alive
/// longer than the engine whose store lives there.
class RunDataFolder {
 public:
  RunDataFolder(const std::string& dataDir, bool scratch);
  ~RunDataFolder();
  RunDataFolder(const RunDataFolder&) = delete;
  RunDataFolder& operator=(const RunDataFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool scratch_ = false;
};

/// Runs the game headless under automation (a script, a replay, or a session being recorded) as
/// fast as the CPU allows, and returns the exit code: 0 when the script ended with every check
/// passed, 1 at the first failed check, 2 on a script error (the message, "FILE:LINE: ...", goes
/// to stderr). Call after installPlatform and the game's types, before any scene loads: the run
/// loads the start scene itself, after the commands that come before time passes.
int runAutomation(Engine& engine, const AutomationOptions& options);

/// The same in the game window at real speed: a script or a recording through the desktop loop
/// (the player's input still counts), a replay in a loop of its own that paces the recorded
/// frames and ignores the devices. Closing the window before a script ends fails it (exit 1).
int runAutomationInWindow(Engine& engine, Window& window, const AutomationOptions& options);

}  // namespace platform
