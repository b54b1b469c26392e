#pragma once

// The script runner's commands, one handler each, private to the runner.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/script/ScriptActivity.h"

namespace platform {

/// What a command reaches: the engine, the run's environment, the activity it may start and the
/// runner's state that outlives one command.
struct CommandContext {
  Engine& engine;
  Input& input;
  const ScriptEnvironment& environment;
  /// Before the first scene starts: load-scene loads at once instead of in the next frame.
  bool setup;
  /// The command that spans frames, if this one starts one.
  ScriptActivities::Ptr& activity;
  /// The stick's finger is down.
  bool& stickHeld;
  std::optional<uint64_t>& seed;
  std::optional<glm::ivec2>& screenSize;
};

/// Whether the command needs a loaded scene (the runner loads the start scene first).
bool commandNeedsScene(const ScriptCommand& c);

/// Checks a command before the script runs: the component types and fields it names, its values,
/// the services it needs. Throws std::runtime_error with the reason.
void checkCommand(Engine& engine, const ScriptEnvironment& environment, const ScriptCommand& c);

/// Runs one command. Throws CheckFailure for a check that does not hold and std::runtime_error
/// (or MissingTarget) for a script mistake.
void runCommand(CommandContext& context, const ScriptCommand& c);

}  // namespace platform
