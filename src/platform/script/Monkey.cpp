/*
 * Plays a game with seeded random input for a set game time and sums up what happened. runMonkey
 * puts a Monkey into a FrameDriver; before a frame the Monkey lets its ScriptRunner go on, which
 * takes commands from MonkeyMoves through a command source, and after the frame it updates the
 * tally. The move counts reach the tally only in endRun, so it is complete once the driver has
 * finished. Failures are gathered separately in a FailureWatch; describeMonkey and monkeyExitCode
 * join the two.
 */
#include "platform/script/Monkey.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Failures.h"
#include "platform/scene/Engine.h"
#include "platform/script/MonkeyMoves.h"
#include "platform/script/ScriptChecks.h"
#include "platform/script/ScriptRunner.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

/// Frames between two looks at the level field.
constexpr long long kLevelSampleFrames = 30;

ScriptCommand prefSet(const std::string& key, int value) {
  ScriptCommand c;
  c.kind = CommandKind::PrefSet;
  c.path = key;
  c.prefInt = value;
  return c;
}

/// The opening commands: the game's settings, run before the first scene starts.
Script opening(const MonkeyWords& words, uint64_t seed) {
  Script script;
  script.file = "monkey";
  for (const auto& [key, value] : words.openingSettings) script.commands.push_back(prefSet(key, value));
  if (!words.randomStartKey.empty() && words.highest >= words.lowest) {
    // Its own stream, so the start level does not shift the moves that follow.
    std::mt19937_64 pick(seed ^ 0x5eedull);
    // The span counts both ends: 3 to 7 gives 5, so the remainder runs from 0 to 4 and the value
    // from 3 to 7.
    const uint64_t span = uint64_t(words.highest - words.lowest) + 1;
    script.commands.push_back(prefSet(words.randomStartKey, words.lowest + int(pick() % span)));
  }
  return script;
}

/// Resident and peak memory of this process (KiB), where the system tells them.
struct Memory {
  long long residentKiB = -1;
  long long peakKiB = -1;
};

Memory memoryNow() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Finding the label at position 0 is a starts-with test. Both labels are six characters long,
    // and atoll skips the blanks after them and stops at the unit.
    if (line.rfind("VmRSS:", 0) == 0) m.residentKiB = std::atoll(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) m.peakKiB = std::atoll(line.c_str() + 6);
  }
  return m;
}

}  // namespace

FailureWatch::FailureWatch() {
  // The callback holds `this`, so the object must not be copied or moved, and the destructor takes
  // the observer away.
  failures::setObserver([this](const std::string& line, bool expected) {
    // A new line gets the index its entry is about to take in seen_; a known one keeps its old
    // index. The entry starts at 0 and is then counted like a repeat, so the first sighting gives
    // 1.
    auto [at, added] = index_.try_emplace(line, seen_.size());
    if (added) seen_.push_back({line, 0, expected});
    ++seen_[at->second].count;
  });
}

FailureWatch::~FailureWatch() { failures::setObserver({}); }

bool FailureWatch::anyUnexpected() const {
  for (const Seen& s : seen_)
    if (!s.expected) return true;
  return false;
}

Monkey::Monkey(Engine& engine, MonkeyOptions options)
    : engine_(engine),
      options_(std::move(options)),
      moves_(std::make_unique<MonkeyMoves>(options_.seed, options_.vocabulary, options_.hooks)) {
  Input* input = engine.system<Input>();
  if (!input) input = &engine.addSystem<Input>();
  input->setScreenSize(options_.screenSize);
  if (options_.hooks.screenSizeChanged) options_.hooks.screenSizeChanged(engine, options_.screenSize);
  if (engine.sceneNames().empty()) engine.loadSceneList();

  ScriptEnvironment env;
  env.settings = engine.settingsIfAny();
  env.startScene = options_.startScene;
  // The scene list has to be loaded by now, since its first name serves as the default.
  if (env.startScene.empty() && !engine.sceneNames().empty()) env.startScene = engine.sceneNames().front();
  env.vocabulary = options_.vocabulary;
  env.hooks = options_.hooks;
  env.echo = [](std::string_view) {};
  env.report = [this](std::string_view message) { tally_.error = std::string(message); };
  // Without a settings store the opening settings would make the run a script error.
  runner_ = std::make_unique<ScriptRunner>(env.settings ? opening(options_.words, options_.seed) : Script{"monkey", {}},
                                           std::move(env));
  // Asking for a command only when one is needed lets a new move be chosen from the scene as it is
  // then, which a list made beforehand could not do.
  runner_->setCommandSource([this](Engine& e) -> std::optional<ScriptCommand> { return moves_->next(e); });
}

Monkey::~Monkey() = default;

FrameVerdict Monkey::beforeFrame(FramePlan& plan) {
  if (!runner_->beforeFrame(engine_)) return FrameVerdict::Stop;
  plan.seconds = runner_->frameSeconds();
  return FrameVerdict::Run;
}

void Monkey::afterFrame(const FrameDone& frame) {
  tally_.frames = frame.frames;
  tally_.seconds += frame.seconds;
  // A load restarts the scene's clock, so it no longer grows by the game time just run (none
  // while a video pauses the game).
  const double sinceLoad = engine_.time().timeSinceLevelLoad();
  const double ran = engine_.time().time() - lastGameTime_;
  lastGameTime_ = engine_.time().time();
  // With 40 s on the clock and a frame of 0.02 s, a plain frame reads 40.02, above the limit of
  // 40.01; after a load the reading is far below it. Adding half the frame also catches a load
  // right after another, when the clock reads 0 both times. A paused game gives 40 against 40,
  // which is not less. The starting value of -1 counts the first scene.
  if (lastSinceLoad_ < 0 || sinceLoad < lastSinceLoad_ + ran * 0.5) ++tally_.scenesLoaded[engine_.sceneName()];
  lastSinceLoad_ = sinceLoad;
  if (frame.frames % kLevelSampleFrames == 0) sampleLevel();
  // Quit is one more button to the monkey: pressed, counted, and play goes on.
  if (Application* app = engine_.system<Application>(); app && app->quitRequested()) {
    app->withdrawQuit();
    ++tally_.quits;
  }
  // The tolerance makes up for summed frame times that end a hair below the mark. With the default
  // of 600 the marks are 60, then 60 + 540 = 600, then 1200, so only the first step is shortened.
  if (tally_.seconds + 1e-9 >= nextMemorySeconds_) {
    reportMemory();
    nextMemorySeconds_ += nextMemorySeconds_ < options_.memoryEverySeconds ? options_.memoryEverySeconds - 60
                                                                           : options_.memoryEverySeconds;
  }
}

void Monkey::endRun() {
  if (tally_.seconds > reportedAt_ + 1e-9) reportMemory();
  tally_.moves.clear();
  for (size_t i = 0; i < size_t(MonkeyMoves::Kind::Count); ++i) {
    const auto kind = MonkeyMoves::Kind(i);
    tally_.moves.emplace_back(MonkeyMoves::name(kind), moves_->made(kind));
  }
}

// Answers nullopt as soon as a step finds nothing: no level field or player tag in the vocabulary,
// no tagged player, no such type, field or live component, or a value that is not an int.
std::optional<int> Monkey::currentLevel() const {
  const ScriptVocabulary& words = options_.vocabulary;
  if (!words.level.named() || words.playerTag.empty()) return std::nullopt;
  if (!ScriptChecks::tagged(engine_, words.playerTag)) return std::nullopt;
  const TypeInfo* type = engine_.types().find(words.level.type);
  const FieldInfo* field = type ? type->field(words.level.field) : nullptr;
  if (!field) return std::nullopt;
  // The live one is the last made, as the game's singletons are.
  Component* live = nullptr;
  for (Component* c : engine_.components())
    if (c->typeInfo() && c->typeInfo()->isA(words.level.type) && !c->object().isBeingDestroyed()) live = c;
  if (!live) return std::nullopt;
  const Value value = field->get(*live);
  const int* level = value.as<int>();
  return level ? std::optional<int>(*level) : std::nullopt;
}

void Monkey::sampleLevel() {
  if (std::optional<int> level = currentLevel()) tally_.levels.insert(*level);
}

void Monkey::reportMemory() {
  const Memory m = memoryNow();
  if (m.residentKiB < 0) return;
  char line[160];
  std::snprintf(line, sizeof line, "monkey memory at %.0f s: resident %lld KiB, peak %lld KiB", tally_.seconds,
                m.residentKiB, m.peakKiB);
  reportedAt_ = tally_.seconds;
  if (options_.progress) options_.progress(line);
  else std::cerr << line << std::endl;
}

MonkeyTally runMonkey(Engine& engine, const MonkeyOptions& options, int fps) {
  Monkey monkey(engine, options);
  FrameDriver driver(engine, FrameTime::fixed(fps), {-1, options.seconds});
  driver.add(monkey);
  driver.run();
  return monkey.tally();
}

std::string describeMonkey(const MonkeyTally& tally, const FailureWatch& failures) {
  std::ostringstream out;
  char time[64];
  std::snprintf(time, sizeof time, "%.3f", tally.seconds);
  out << "monkey: " << tally.frames << " frames, " << time << " s of game time\n";
  out << "moves:";
  long long total = 0;
  for (const auto& [kind, count] : tally.moves) {
    out << ' ' << kind << ' ' << count;
    total += count;
  }
  out << " (" << total << " in all)\n";
  out << "scenes loaded:";
  for (const auto& [scene, count] : tally.scenesLoaded) out << ' ' << (scene.empty() ? "(none)" : scene) << ' ' << count;
  out << "\nlevels played (" << tally.levels.size() << "):";
  for (int level : tally.levels) out << ' ' << level;
  out << "\nquit pressed and taken back: " << tally.quits << '\n';
  // Adds up occurrences, not lines, and leaves the expected ones out: one line seen 3 times and an
  // expected one seen 5 times give 3 here, while the list below shows both.
  long long unexpected = 0;
  for (const FailureWatch::Seen& s : failures.seen())
    if (!s.expected) unexpected += s.count;
  out << "contained failures: " << unexpected << '\n';
  for (const FailureWatch::Seen& s : failures.seen())
    out << "  " << s.count << "x " << s.line << (s.expected ? " (expected)" : "") << '\n';
  if (!tally.error.empty()) out << "the monkey's own move was refused: " << tally.error << '\n';
  return out.str();
}

int monkeyExitCode(const MonkeyTally& tally, const FailureWatch& failures) {
  // Comes first because a refused move means the run itself went wrong, whatever failures were
  // seen.
  if (!tally.error.empty()) return 2;
  return failures.anyUnexpected() ? 1 : 0;
}

}  // namespace platform
