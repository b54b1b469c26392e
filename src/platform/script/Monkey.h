#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/FrameDriver.h"
#include "platform/script/PlatformHooks.h"
#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;
class MonkeyMoves;
class ScriptRunner;
struct ScriptCommand;

/// What the game tells the monkey beyond the console's vocabulary.
struct MonkeyWords {
  /// Settings written before the first scene (the progress that opens every level to the UI).
  std::vector<std::pair<std::string, int>> openingSettings;
  /// A setting given a random whole number from `lowest` to `highest` before the first scene
  /// (the level the menu continues at); no key: none.
  std::string randomStartKey;
  int lowest = 0;
  int highest = 0;
};

struct MonkeyOptions {
  /// Game time to play (s).
  double seconds = 60;
  /// Seeds the monkey's choices; the engine's own random numbers take the engine's seed.
  uint64_t seed = 5489u;
  /// Virtual screen (pixels).
  glm::ivec2 screenSize{1280, 720};
  /// The scene the run starts in; empty: the first of the scene list.
  std::string startScene;
  ScriptVocabulary vocabulary;
  MonkeyWords words;
  ScriptHooks hooks = platformHooks();
  /// Memory lines during the run (stderr when empty); they differ between runs, so they stay out
  /// of the summary.
  std::function<void(std::string_view)> progress;
  /// Game time between two memory lines (s); one also comes after the first minute and at the end.
  double memoryEverySeconds = 600;
};

/// Every contained failure while alive, counted per line in the order first seen. Make it before
/// the engine so the failures of its teardown count too.
class FailureWatch {
 public:
  struct Seen {
    std::string line;
    long long count = 0;
    /// A failure the game's design makes on purpose.
    bool expected = false;
  };
  FailureWatch();
  ~FailureWatch();
  FailureWatch(const FailureWatch&) = delete;
  FailureWatch& operator=(const FailureWatch&) = delete;

  const std::vector<Seen>& seen() const { return seen_; }
  bool anyUnexpected() const;

 private:
  std::vector<Seen> seen_;
  std::map<std::string, size_t, std::less<>> index_;
};

/// What a monkey run did.
struct MonkeyTally {
  /// Moves made, per kind, in the order of the kinds.
  std::vector<std::pair<std::string, long long>> moves;
  /// Scene loads per scene (the first one included).
  std::map<std::string, long long> scenesLoaded;
  /// The levels the game's level field showed while a level was being played.
  std::set<int> levels;
  /// Quit requests the monkey took back to play on.
  long long quits = 0;
  long long frames = 0;
  double seconds = 0;
  /// Set when one of the monkey's own commands was refused: a fault of the monkey.
  std::string error;
};

/// A player made of random input: touches, drags, taps, keys, the on-screen stick and look area,
/// the game pad, clicks on the UI elements that are on screen at that moment (so the scenes
/// change through the UI as a player changes them), and the focus lost now and then. It is a
/// client of the frame loop; its moves go through the automation console's commands, so it
/// reaches the game only as a script's input does. A seed gives the same run every time.
class Monkey : public FrameClient {
 public:
  Monkey(Engine& engine, MonkeyOptions options);
  ~Monkey() override;

  FrameVerdict beforeFrame(FramePlan& plan) override;
  void afterFrame(const FrameDone& frame) override;
  void endRun() override;

  const MonkeyTally& tally() const { return tally_; }

  /// The level field's value now, if the game has one and a level is being played.
  std::optional<int> currentLevel() const;

 private:
  void sampleLevel();
  void reportMemory();

  Engine& engine_;
  MonkeyOptions options_;
  std::unique_ptr<MonkeyMoves> moves_;
  std::unique_ptr<ScriptRunner> runner_;
  MonkeyTally tally_;
  double lastSinceLoad_ = -1;
  double lastGameTime_ = 0;
  double nextMemorySeconds_ = 60;
  double reportedAt_ = -1;
};

/// Runs the monkey headless as fast as the CPU allows at `fps`. Call after installPlatform and
/// the game's types, before any scene loads.
MonkeyTally runMonkey(Engine& engine, const MonkeyOptions& options, int fps = 60);

/// The summary a run prints: moves per kind, scenes, levels, frames, then every contained
/// failure seen. The same for the same seed.
std::string describeMonkey(const MonkeyTally& tally, const FailureWatch& failures);

/// 0: nothing went wrong; 1: an unexpected contained failure was seen; 2: the monkey failed.
int monkeyExitCode(const MonkeyTally& tally, const FailureWatch& failures);

}  // namespace platform
