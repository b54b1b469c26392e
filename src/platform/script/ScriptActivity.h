#pragma once

// Commands that span frames, private to the script runner.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/script/ScriptRunner.h"

namespace platform {

/// A check that did not hold: the runner ends with exit code 1.
class CheckFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ActivityContext {
  Engine& engine;
  Input& input;
  /// Set by an activity that needs the coming frame to last exactly so long.
  std::optional<double>& frameSeconds;
  const ScriptEnvironment& environment;
};

class ScriptRunner::Activity {
 public:
  virtual ~Activity() = default;
  /// Called before each frame while the activity lasts: true to run a frame and be called again,
  /// false when done (no frame needed for it). Throws CheckFailure or a script error.
  virtual bool step(ActivityContext& context) = 0;
};

/// Makers of the runner's activities.
class ScriptActivities {
 public:
  using Ptr = std::unique_ptr<ScriptRunner::Activity>;

  /// Until `seconds` of game time have passed from the first step.
  static Ptr wait(double seconds);
  static Ptr frames(long long count);
  /// One frame lasting exactly `seconds`.
  static Ptr step(double seconds);
  /// Until `expression` holds; a failed check after `timeoutSeconds`.
  static Ptr waitUntil(const ScriptExpression& expression, double timeoutSeconds);
  /// Each beat posts its events and runs one frame.
  static Ptr beats(std::vector<std::vector<InputEvent>> beats);
  /// A finger pressed at `fromPx`, moved each frame to reach `toPx` after `seconds`, lifted
  /// there unless `lift` is false.
  static Ptr drag(int64_t device, int64_t finger, glm::vec2 fromPx, glm::vec2 toPx, double seconds, bool lift);
  /// The activities one after the other.
  static Ptr sequence(std::vector<Ptr> parts);
  /// Runs `fn` once and is done (no frame of its own).
  static Ptr check(std::function<void(Engine&)> fn);
  /// Requests a scene load and waits the frame it takes.
  static Ptr loadScene(std::string name);
};

}  // namespace platform
