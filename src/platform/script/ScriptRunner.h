#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/script/Script.h"
#include "platform/script/ScriptHooks.h"
#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;
class Input;
class SettingsStore;

/// What a script run needs from the app around it.
struct ScriptEnvironment {
  /// The settings store the pref commands and checks use; none makes them a script error.
  SettingsStore* settings = nullptr;
  /// No window: screenshot is a script error.
  bool headless = true;
  /// Loaded before the first command that needs a scene, unless the script loads one first.
  std::string startScene;
  /// Object teleport moves; empty: the first object with the vocabulary's player tag.
  std::string playerPath;
  /// The game's names behind the shorthands, the stick and look gestures, load-scene and teleport.
  ScriptVocabulary vocabulary;
  ScriptHooks hooks;
  /// Where echo writes (stdout when empty) and where the failure message goes (stderr when empty).
  std::function<void(std::string_view)> echo;
  std::function<void(std::string_view)> report;
};

/// How a run ended.
enum class ScriptStatus { Running, Passed, CheckFailed, Error };

struct ScriptResult {
  ScriptStatus status = ScriptStatus::Running;
  /// "FILE:LINE: ..." for a failed check or an error.
  std::string message;
  /// 0 passed (or still running), 1 a check failed, 2 a script error.
  int exitCode() const;
};

/// Runs a script against an engine, frame by frame, through Input's event path: a loop calls
/// beforeFrame() before each frame and stops when it returns false. Commands run between frames,
/// so a check sees the state the last frame left and an input event takes effect in the next
/// frame. The commands before the first one that lets time pass run in start(), before the first
/// scene starts (settings, seed, window, load-scene).
///
///   ScriptRunner runner(ScriptParser::load(file), env);
///   FrameDriver driver(engine, FrameTime::fixed(60));
///   ScriptFrames frames(engine, runner);  // beforeFrame(), and a `step`'s frame duration
///   driver.add(frames);
///   driver.run();
///   return runner.exitCode();
class ScriptRunner {
 public:
  ScriptRunner(Script script, ScriptEnvironment environment = {});
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// Checks the script against the engine's registry (component types and fields, values, the
  /// services it needs), then runs the commands up to the first that lets time pass and makes
  /// sure a scene is loaded. The engine needs an Input system. Called by the first beforeFrame
  /// if not before. False when the run already ended.
  bool start(Engine& engine);

  /// Runs commands until one needs a frame to pass. False when the script has ended: passed,
  /// failed or in error (see result()); the loop should not run the frame then.
  bool beforeFrame(Engine& engine);

  /// The duration the next frame must have (a `step` command, as in a replay); empty lets the
  /// loop choose (a fixed frame when headless, the real time in a window).
  std::optional<double> frameSeconds() const { return frameSeconds_; }

  /// The window size the script asks for (`window`); the headless virtual screen takes it at
  /// once, a window should be resized to it.
  std::optional<glm::ivec2> requestedScreenSize() const { return screenSize_; }
  /// The seed a `seed` command set, if any.
  std::optional<uint64_t> requestedSeed() const { return seed_; }

  bool finished() const { return result_.status != ScriptStatus::Running; }
  const ScriptResult& result() const { return result_; }
  int exitCode() const { return result_.exitCode(); }
  const Script& script() const { return script_; }

  /// Ends a run that is still going (the window was closed): a failed check at the current line.
  void abort(const std::string& why);

  /// Asked for one more command each time the script's own have run out; the run passes when it
  /// gives none. A player that decides as it goes (the monkey) feeds the runner this way. Its
  /// commands are checked as a script's are, when they come.
  using CommandSource = std::function<std::optional<ScriptCommand>(Engine&)>;
  void setCommandSource(CommandSource source) { source_ = std::move(source); }

  /// Internal: a command that spans frames.
  class Activity;

 private:

  void validate(Engine& engine) const;
  void runCommands(Engine& engine, bool setup);
  void execute(Engine& engine, const ScriptCommand& c, bool setup);
  /// Runs the source's next command; false when it has none.
  bool runFed(Engine& engine);
  void ensureScene(Engine& engine);
  void finish(ScriptStatus status, const std::string& message);

  Script script_;
  ScriptEnvironment env_;
  size_t next_ = 0;
  int currentLine_ = 0;
  bool started_ = false;
  std::unique_ptr<Activity> activity_;
  std::optional<double> frameSeconds_;
  std::optional<glm::ivec2> screenSize_;
  std::optional<uint64_t> seed_;
  CommandSource source_;
  /// The source's command being run; one at a time, so a long run keeps no history.
  std::optional<ScriptCommand> fed_;
  /// Fingers the stick holds down, if any.
  bool stickHeld_ = false;
  ScriptResult result_;
};

}  // namespace platform
