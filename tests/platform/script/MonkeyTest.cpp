#include "platform/script/Monkey.h"

#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "platform/log/Failures.h"

using namespace platform;
using script_testing::Game;

namespace {

struct Played {
  std::string summary;
  int exitCode = 0;
  MonkeyTally tally;
  /// Clicks that reached the panel's buttons.
  int clicks = 0;
  std::vector<std::string> memoryLines;
};

MonkeyOptions panelPlay(uint64_t seed, double seconds) {
  MonkeyOptions o;
  o.seconds = seconds;
  o.seed = seed;
  o.startScene = "Panel";
  o.vocabulary = script_probes::probeVocabulary();
  o.words.openingSettings = {{"Level", 7}};
  o.progress = [](std::string_view) {};
  return o;
}

Played play(MonkeyOptions options, uint64_t engineSeed = 5489u, bool paused = false) {
  FailureWatch failures;
  Played p;
  Game game(engineSeed);
  game.engine.setPaused(paused);
  options.progress = [&p](std::string_view line) { p.memoryLines.emplace_back(line); };
  p.tally = runMonkey(game.engine, options);
  p.clicks = game.probe<script_probes::Holder>("Hub").count;
  p.summary = describeMonkey(p.tally, failures);
  p.exitCode = monkeyExitCode(p.tally, failures);
  return p;
}

long long moves(const MonkeyTally& tally, const std::string& kind) {
  for (const auto& [name, count] : tally.moves)
    if (name == kind) return count;
  return -1;
}

}  // namespace

TEST(Monkey, ASeedPlaysTheSameRunEveryTimeAndAnotherSeedAnother) {
  const Played first = play(panelPlay(11, 40));
  const Played again = play(panelPlay(11, 40));
  const Played other = play(panelPlay(12, 40));
  EXPECT_EQ(first.exitCode, 0) << first.summary;
  EXPECT_EQ(first.summary, again.summary);
  EXPECT_EQ(first.clicks, again.clicks);
  EXPECT_NE(first.summary, other.summary);
  EXPECT_EQ(first.tally.frames, 2400);
  EXPECT_EQ(first.tally.scenesLoaded, (std::map<std::string, long long>{{"Panel", 1}}));
}

TEST(Monkey, ItsClicksLandOnlyOnWhatCanBeClicked) {
  // The panel holds a locked, a hidden and a covered button: a click chosen on one of them would be
  // refused and end the run with exit code 2.
  const Played p = play(panelPlay(3, 120));
  EXPECT_EQ(p.exitCode, 0) << p.summary;
  EXPECT_TRUE(p.tally.error.empty()) << p.tally.error;
  EXPECT_GT(moves(p.tally, "click-ui"), 5);
  // Each click on Play or the label's host counts; random taps may add more.
  EXPECT_GE(p.clicks, moves(p.tally, "click-ui"));
  // Without a stick or a look area in the scene those moves are never made.
  EXPECT_EQ(moves(p.tally, "stick"), 0);
  EXPECT_EQ(moves(p.tally, "look"), 0);
  EXPECT_GT(moves(p.tally, "tap"), 0);
}

TEST(Monkey, TheOpeningSettingsAreWrittenBeforeTheFirstScene) {
  FailureWatch failures;
  Game game;
  MonkeyOptions o = panelPlay(5, 1);
  o.startScene = "Yard";
  o.words.randomStartKey = "Start";
  o.words.lowest = 3;
  o.words.highest = 4;
  runMonkey(game.engine, o);
  // The Holder reads "Level" when it wakes, as the first scene loads.
  EXPECT_EQ(game.probe<script_probes::Holder>("Hub").levelAtStart, 7);
  const int start = game.settings.getInt("Start");
  EXPECT_TRUE(start == 3 || start == 4) << start;
}

TEST(Monkey, AContainedFailureIsListedAndFailsTheRunUnlessExpected) {
  struct Case {
    bool provoked;
    int exitCode;
    std::string counted;
  };
  const Case cases[] = {
      {false, 1, "contained failures: 1\n  1x Blinker.Blink on Lamp: null reference"},
      {true, 0, "contained failures: 0\n  1x Blinker.Blink on Lamp: null reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provoked ? "expected" : "unexpected");
    std::optional<failures::Provoked> provoked;
    if (c.provoked) provoked.emplace();
    FailureWatch watch;
    Game game;
    game.engine.loadSceneNow("Yard");
    game.probe<script_probes::Blinker>("Lamp").target = nullptr;
    MonkeyOptions o = panelPlay(1, 3);
    o.startScene = "Yard";
    const MonkeyTally tally = runMonkey(game.engine, o);
    const std::string summary = describeMonkey(tally, watch);
    const size_t at = summary.find(c.counted);
    ASSERT_NE(at, std::string::npos) << summary;
    const std::string line = summary.substr(at, summary.find('\n', at + c.counted.size()) - at);
    EXPECT_EQ(line.find("(expected)") != std::string::npos, c.provoked) << line;
    EXPECT_EQ(monkeyExitCode(tally, watch), c.exitCode);
  }
}

TEST(Monkey, MemoryIsReportedAfterAMinuteThenAtEachIntervalAndAtTheEnd) {
  MonkeyOptions o = panelPlay(2, 250);
  o.memoryEverySeconds = 120;
  const Played p = play(o);
  std::vector<std::string> times;
  for (const std::string& line : p.memoryLines) times.push_back(line.substr(0, line.find(':')));
  EXPECT_EQ(times, (std::vector<std::string>{"monkey memory at 60 s", "monkey memory at 120 s", "monkey memory at 240 s",
                                             "monkey memory at 250 s"}));
}

TEST(Monkey, APausedGameIsNoSceneLoadEveryFrame) {
  // Game time stands still while a video pauses the game; the scene's clock does too.
  const Played p = play(panelPlay(11, 5), 5489u, true);
  EXPECT_EQ(p.tally.frames, 300);
  EXPECT_EQ(p.tally.scenesLoaded, (std::map<std::string, long long>{{"Panel", 1}}));
}
