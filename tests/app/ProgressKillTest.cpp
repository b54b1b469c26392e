// The game binary played from its menu through its own screens (levels finished and skipped,
// music and sound switched, the sensitivity slider dragged, levels picked, new games) and killed
// with SIGKILL at a random moment, round after round on one data folder. After each kill the
// settings file must load with the game's own reader and hold the keys of one moment of play:
// the last one the run confirmed on disk, or one the next action passed through. Each round's
// script is made from what the file held, with a model of what every action stores; the script
// checks the model against the game's memory as it plays, so a wrong model fails as loudly as a
// torn file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/object/Object.h"
#include "platform/script/InputText.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/LevelRoom.h"
#include "support/TempFolder.h"

using platform::SettingsStore;
using Values = SettingsStore::Values;

namespace {

// Every key the game stores.
constexpr const char* kKeys[] = {"CurrentLevel", "Level", "Music", "Sound", "Sensivity", "End", "Captions",
                                 "ControlsSeen"};
constexpr float kSlowest = 0.05f, kFastest = 1.0f;  // the slider's ends
constexpr float kFloatSlack = 1e-4f;                // as the script's checks compare
// A change is on disk 0.25 s after it is made; this much later the run says so.
constexpr const char* kSettle = "wait 0.4";
constexpr const char* kStepEcho = "kill-test step ";

/// The keys at one moment; while the slider is dragged "Sensivity" is anywhere between its ends.
struct State {
  Values values;
  bool dragging = false;
};

int intOf(const Values& v, const char* key) {
  auto it = v.find(key);
  if (it == v.end()) return 0;  // as the store reads an absent integer
  const auto* i = std::get_if<std::int32_t>(&it->second);
  return i ? *i : 0;
}

std::string describe(const Values& v) {
  std::string s;
  for (const char* key : kKeys) {
    auto it = v.find(key);
    if (it == v.end()) continue;
    s += (s.empty() ? "" : ", ") + std::string(key) + "=";
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) s += std::to_string(*i);
    else s += std::to_string(std::get<float>(it->second));
  }
  return s.empty() ? "(nothing)" : s;
}

std::string describe(const State& s) { return describe(s.values) + (s.dragging ? " (Sensivity dragged)" : ""); }

bool sameValue(const SettingsStore::Value& got, const SettingsStore::Value& want) {
  if (got.index() != want.index()) return false;
  if (const auto* i = std::get_if<std::int32_t>(&got)) return *i == std::get<std::int32_t>(want);
  return std::abs(std::get<float>(got) - std::get<float>(want)) <= kFloatSlack;
}

/// True when the file's keys are those of `state`: every key the game stores, jointly.
bool holds(const Values& file, const State& state) {
  for (const char* key : kKeys) {
    auto got = file.find(key);
    auto want = state.values.find(key);
    if (state.dragging && std::string(key) == "Sensivity") {
      if (got == file.end()) return false;
      const auto* f = std::get_if<float>(&got->second);
      if (!f || *f < kSlowest - kFloatSlack || *f > kFastest + kFloatSlack) return false;
      continue;
    }
    if ((got == file.end()) != (want == state.values.end())) return false;
    if (got != file.end() && !sameValue(got->second, want->second)) return false;
  }
  return true;
}

/// What the file holds, read as the game reads it at start.
struct OnDisk {
  SettingsStore::LoadStatus status;
  Values values;
};

OnDisk readStore(const std::filesystem::path& folder) {
  SettingsStore store(folder);
  OnDisk disk{store.loadStatus(), {}};
  for (const char* key : kKeys) {
    if (!store.hasKey(key)) continue;
    if (std::string(key) == "Sensivity") disk.values[key] = store.getFloat(key, NAN);
    else disk.values[key] = store.getInt(key, -1);
  }
  return disk;
}

/// Where the sensitivity slider lies on the game's headless screen, in the script's fractions
/// (from the top left): a press just inside each end of it, and the height of its middle.
struct SliderTrack {
  std::string left, right, y;
};

std::string fraction(double f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", f);
  return text;
}

/// Read from the level scene the game loads, with the settings panel open; fails the test when
/// a press there would not reach the slider.
SliderTrack findSliderTrack() {
  level_room::Options options;
  options.fromMenu = false;
  level_room::Room room(options);
  platform::Engine& engine = room.engine();
  engine.find("Player UI/SettingsPanel")->setActive(true);
  room.frames(1);
  platform::UiSystem& ui = *engine.system<platform::UiSystem>();
  ui.syncCanvases(engine);
  const platform::ObjectRef slider = engine.find("Player UI/SettingsPanel/Sensitivity");
  const platform::UiRect r = slider->getComponent<platform::RectTransform>()->screenRect();
  // Inside the slider but outside the handle's travel, which stops short of both ends.
  const float inset = std::min(3.0f, r.size().x / 20);
  const platform::Vec2 left{r.min.x + inset, r.center().y}, right{r.max.x - inset, r.center().y};
  for (platform::Vec2 at : {left, right}) {
    platform::ObjectRef hit = ui.elementAt(engine, at);
    const std::string reached = hit ? platform::Engine::pathOf(*hit) : "nothing";
    while (hit && hit != slider) hit = hit->transform().parent();
    EXPECT_TRUE(hit) << "a press at " << at.x << ", " << at.y << " px reaches " << reached << ", not the slider";
  }
  const glm::ivec2 screen = ui.screenSize();
  return {fraction(platform::pixelsToFraction(left, screen).x), fraction(platform::pixelsToFraction(right, screen).x),
          fraction(platform::pixelsToFraction(left, screen).y)};
}

/// One round's script and the states its actions pass through: step 0 is what the file held
/// before; step k (from 1) lists the states of action k, its last one where the action ends.
class Play {
 public:
  Play(const Values& start, const SliderTrack& slider, std::mt19937& random)
      : slider_(slider), random_(random), now_{start} {
    steps_.push_back({now_});
    kinds_.push_back("the start");
    line("wait 0.1");
  }

  /// A run: from the menu into a level, then `actions` random moves, then a long idle tail.
  void playRandomly(int actions) {
    fromMenu();
    for (int i = 0; i < actions; ++i) inLevel();
  }

  std::string text(bool idleTail) const { return script_ + (idleTail ? "wait 3600\n" : ""); }
  const std::vector<std::vector<State>>& steps() const { return steps_; }
  /// What action k was (the menu, a finish, ...).
  const std::string& kind(size_t k) const { return kinds_.at(k); }

 private:
  int level() const {
    auto it = now_.values.find("CurrentLevel");
    return it == now_.values.end() ? 1 : std::get<std::int32_t>(it->second);
  }
  bool chance(int below) { return std::uniform_int_distribution<int>(0, 99)(random_) < below; }

  void line(const std::string& text) { script_ += text + "\n"; }

  void begin(const char* kind) {
    steps_.emplace_back();
    kinds_.push_back(kind);
  }
  /// The game's memory moved to `now_`.
  void reached() { steps_.back().push_back(now_); }
  void setInt(const char* key, int value) { now_.values[key] = std::int32_t(value); }
  /// The action is over: once its last change is on disk the run says so, after checking the
  /// game's memory against the model.
  void end() {
    if (steps_.back().empty()) reached();
    line(kSettle);
    for (const auto& [key, value] : now_.values) {
      if (const auto* i = std::get_if<std::int32_t>(&value)) line("expect pref " + key + " == " + std::to_string(*i));
      else line("expect pref " + key + " == " + std::to_string(std::get<float>(value)));
    }
    line("echo " + std::string(kStepEcho) + std::to_string(steps_.size() - 1));
  }

  /// Entering the level scene at `level`: setting up level 30 makes level 31 selectable.
  void entered(int level, bool fromMenu) {
    if (fromMenu) line("wait-until scene == Place 3");
    line("wait-until level == " + std::to_string(level) + " 3");
    line("wait 0.5");
    // The controls card opens with the level scene until a player has closed it once.
    cardOpen_ = intOf(now_.values, "ControlsSeen") != 1;
    if (level == 30 && intOf(now_.values, "Level") <= 30) {
      setInt("Level", 31);
      reached();
    }
  }

  /// From the menu into a level: the level select, a new game or the play button, now and then
  /// after a switch.
  void fromMenu() {
    const int roll = std::uniform_int_distribution<int>(0, 9)(random_);
    if (roll == 3) {
      begin("a menu switch");
      const char* key = chance(50) ? "Music" : "Sound";
      line("click-ui \"Menu UI/" + std::string(key) + "\"");
      flip(key);
      end();
    }
    const bool select = roll < 2, newGame = roll == 2 && now_.values.count("CurrentLevel");
    begin(select ? "the level select" : newGame ? "a new game" : "the play button");
    if (select) {
      const int open = std::clamp(intOf(now_.values, "Level"), 1, 52);
      const int pick = std::uniform_int_distribution<int>(1, open)(random_);
      line("click-ui \"Menu UI/Levels\"");
      line("wait 0.1");
      line("click-ui \"Menu UI/LevelSelect/Panel/Grid/Level" + std::to_string(pick) + "\"");
      setInt("CurrentLevel", pick);
      reached();
    } else if (newGame) {
      line("click-ui \"Menu UI/NewGame\"");
      line("wait 0.1");
      line("click-ui \"Menu UI/NewGameAsk/Panel/Yes\"");
      now_.values.erase("CurrentLevel");
      reached();
    } else {
      line("click-ui \"Menu UI/Play\"");
    }
    entered(level(), true);
    end();
  }

  /// A switch: "Music" and "Sound" store 1 for off and are on without a key; "Captions" stores
  /// 0 for off and is on without one.
  void flip(const char* key) {
    const bool captions = key == std::string("Captions");
    const bool on = now_.values.count(key) ? intOf(now_.values, key) != int(!captions) : true;
    setInt(key, on == captions ? 0 : 1);
    reached();
  }

  void openSettings() {
    line("click-ui \"Player UI/HUD/Options\"");
    line("wait 0.1");
  }
  void closeSettings() { line("click-ui \"Player UI/SettingsPanel/Close\""); }

  void inLevel() {
    const int l = level();
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    if (cardOpen_ && roll % 2) return closeCard();
    if (roll < 55) {
      // Level 51's finish rolls the dice, so it is skipped; the last level has nothing to skip to.
      if (l == 52) return finishTheGame();
      return roll < 35 && l != 51 ? finish() : skip();
    }
    if (roll < 75) return toggle(roll < 63 ? "Music" : roll < 71 ? "Sound" : "Captions");
    if (roll < 90) return slide();
    openSettings();
    line("click-ui \"Player UI/SettingsPanel/Menu\"");
    line("wait-until scene == Menu 3");
    line("wait 0.3");
    fromMenu();
  }

  void finish() {
    begin("a finish");
    const int next = level() + 1;
    line("teleport Exit/Finish");
    // The finish stores both keys and sets the next level up in the same step.
    setInt("CurrentLevel", next);
    if (intOf(now_.values, "Level") < next) setInt("Level", next);
    if (next == 30 && intOf(now_.values, "Level") <= 30) setInt("Level", 31);
    reached();
    line("wait-until level == " + std::to_string(next) + " 3");
    end();
  }

  void finishTheGame() {
    begin("the last finish");
    line("teleport Exit/Finish");
    line("wait-until active \"Player UI/EndPanel\" 3");
    setInt("End", 1);
    reached();
    line("click-ui \"Player UI/EndPanel/Menu\"");
    line("wait-until scene == Menu 3");
    line("wait 0.3");
    end();
    fromMenu();
  }

  void skip() {
    begin("a skip");
    const int next = level() + 1;
    line("click-ui \"Player UI/HUD/Hint\"");
    line("wait 0.1");
    line("click-ui \"Player UI/HintPanel/Ask/Reveal\"");
    line("wait 0.1");
    line("click-ui \"Player UI/HintPanel/Skip\"");
    setInt("CurrentLevel", next);
    reached();
    entered(next, false);
    end();
  }

  void closeCard() {
    begin("the controls card");
    line("click-ui \"Player UI/ControlsCard/Close\"");
    setInt("ControlsSeen", 1);
    cardOpen_ = false;
    reached();
    end();
  }

  void toggle(const char* key) {
    begin(key == std::string("Music") ? "the music switch" : key == std::string("Sound") ? "the sound switch"
                                                                                        : "the captions switch");
    openSettings();
    line("click-ui \"Player UI/SettingsPanel/" + std::string(key) + "\"");
    flip(key);
    line("wait 0.1");
    closeSettings();
    end();
  }

  /// A press at one end of the slider, then a drag past the other end.
  void slide() {
    begin("the slider");
    const bool toFastest = chance(50);
    openSettings();
    // Far past the end, so the handle's own width cannot hold the value short of it.
    const std::string& from = toFastest ? slider_.left : slider_.right;
    line("drag 1 " + from + " " + slider_.y + " " + (toFastest ? "0.99 " : "0.01 ") + slider_.y + " 0.6");
    now_.values["Sensivity"] = toFastest ? kFastest : kSlowest;
    State between = now_;
    between.dragging = true;
    steps_.back().push_back(between);
    reached();
    closeSettings();
    end();
  }

  const SliderTrack& slider_;
  std::mt19937& random_;
  State now_;
  bool cardOpen_ = false;
  std::vector<std::vector<State>> steps_;
  std::vector<std::string> kinds_;
  std::string script_;
};

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The highest step the run's output says is on disk (0 when none).
int confirmedStep(const std::string& output) {
  int step = 0;
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind(kStepEcho, 0) == 0) step = std::max(step, std::stoi(l.substr(std::strlen(kStepEcho))));
  return step;
}

struct GameRun {
  pid_t pid;
  std::chrono::steady_clock::time_point started;
};

GameRun startGame(const std::filesystem::path& work, const std::filesystem::path& script, int seed) {
  // Opened here, so that a kill before the game has started leaves them empty, not the last round's.
  const int out = ::open((work / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = ::open((work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string data = (work / "data").string(), scriptPath = script.string();
  const std::string seedText = std::to_string(seed);
  GameRun run{::fork(), std::chrono::steady_clock::now()};
  if (run.pid == 0) {
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(120);
    ::execl(DOORS_GAME, DOORS_GAME, "--headless", "--script", scriptPath.c_str(), "--data-dir", data.c_str(),
            "--seed", seedText.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out);
  ::close(err);
  return run;
}

int roundsPerCase() {
  const char* text = std::getenv("DOORS_KILL_ROUNDS");
  return text && *text ? std::atoi(text) : 25;
}

class ProgressUnderKills : public testing::TestWithParam<int> {};

TEST_P(ProgressUnderKills, EveryKillLeavesTheKeysOfOneMomentOfPlay) {
  const int chainSeed = GetParam();
  testing_support::TempFolder work("kills");
  const std::filesystem::path data = work.path() / "data", script = work.path() / "round.script";
  std::mt19937 random(chainSeed);
  const auto began = std::chrono::steady_clock::now();
  const SliderTrack slider = findSliderTrack();
  ASSERT_FALSE(HasFailure());

  // A first round played to its end checks the model against the game and times a round.
  double playSeconds = 0, secondsPerStep = 0;
  {
    Play play({}, slider, random);
    play.playRandomly(16);
    std::ofstream(script) << play.text(false);
    GameRun run = startGame(work.path(), script, chainSeed);
    int status = 0;
    ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
    playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
    secondsPerStep = playSeconds / double(play.steps().size() - 1);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the uninterrupted round failed (status " << status << ")\n--- script\n"
        << play.text(false) << "--- stderr\n" << slurp(work.path() / "stderr.txt");
    const OnDisk disk = readStore(data);
    ASSERT_TRUE(holds(disk.values, play.steps().back().back()))
        << "after a whole round the file holds " << describe(disk.values) << ", expected "
        << describe(play.steps().back().back());
  }

  const int rounds = roundsPerCase();
  int insideWrite = 0, foundNew = 0, beforeFirstStep = 0, corrupt = 0, mixed = 0, lost = 0;
  std::map<std::string, int> during;  // kills by the action they interrupted
  for (int round = 0; round < rounds; ++round) {
    const OnDisk before = readStore(data);
    Play play(before.values, slider, random);
    play.playRandomly(8);
    std::ofstream(script) << play.text(true);
    // Any moment until about when this round's last action would be over.
    const double roundSeconds = secondsPerStep * double(play.steps().size() - 1);
    const double delay = std::uniform_real_distribution<double>(0.0, roundSeconds)(random);
    GameRun run = startGame(work.path(), script, chainSeed * 1000 + round);
    std::this_thread::sleep_until(run.started + std::chrono::duration<double>(delay));
    ::kill(run.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(run.pid, &status, 0), run.pid);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(int(delay * 1000)) + " ms in");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game stopped on its own (status " << status << ")\n--- script\n"
        << play.text(true) << "--- stderr\n" << slurp(work.path() / "stderr.txt");

    const auto temp = data / (std::string(SettingsStore::kFileName) + ".tmp-" + std::to_string(run.pid));
    if (std::filesystem::exists(temp)) ++insideWrite;
    const int confirmed = confirmedStep(slurp(work.path() / "stdout.txt"));
    const OnDisk disk = readStore(data);
    if (disk.status != SettingsStore::LoadStatus::Loaded &&
        !(disk.status == SettingsStore::LoadStatus::NoFile && before.status == disk.status)) {
      ++corrupt;
      // The reader has set it aside; the next round starts afresh, as the game would.
      ADD_FAILURE() << "the file did not load (status " << int(disk.status) << ")";
      continue;
    }

    // On disk: the state where the confirmed step ended, or one the next action passed through.
    const auto& steps = play.steps();
    ASSERT_LT(size_t(confirmed), steps.size());
    std::vector<State> allowed{steps[confirmed].back()};
    if (size_t(confirmed) + 1 < steps.size())
      allowed.insert(allowed.end(), steps[confirmed + 1].begin(), steps[confirmed + 1].end());
    int match = -1;
    for (size_t i = 0; i < allowed.size() && match < 0; ++i)
      if (holds(disk.values, allowed[i])) match = int(i);
    if (match < 0) {
      std::string expected, earlier;
      for (const State& s : allowed) expected += "\n  " + describe(s);
      for (int k = 0; k <= confirmed && earlier.empty(); ++k)
        for (const State& s : steps[k])
          if (holds(disk.values, s)) earlier = "step " + std::to_string(k) + "'s: progress on disk was lost";
      ++(earlier.empty() ? mixed : lost);
      ADD_FAILURE() << "step " << confirmed << " was on disk; now the file holds " << describe(disk.values)
                    << ", " << (earlier.empty() ? "keys no moment of play had (a mix)" : earlier)
                    << "; it may hold:" << expected << "\n--- script\n" << play.text(true);
    }
    ++during[size_t(confirmed) + 1 < steps.size() ? play.kind(confirmed + 1) : "the idle end"];
    if (match > 0) ++foundNew;
    if (confirmed == 0) ++beforeFirstStep;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%d kills in %.1f s (a whole round played in %.2f s): %d before the first action was on disk, "
              "%d found the next action's keys, %d left a write's temp file; %d corrupt, %d mixed, %d lost\n",
              rounds, seconds, playSeconds, beforeFirstStep, foundNew, insideWrite, corrupt, mixed, lost);
  std::string tally;
  for (const auto& [kind, kills] : during) tally += (tally.empty() ? "" : ", ") + std::to_string(kills) + " in " + kind;
  std::printf("kills during: %s\n", tally.c_str());
}

// Four chains of their own, so that CTest runs them side by side.
INSTANTIATE_TEST_SUITE_P(Chains, ProgressUnderKills, testing::Values(1, 2, 3, 4));

}  // namespace
