/*
 * Feeds argument lists to parseCommandLine and checks the two ways it can answer. A set exitCode
 * means the program should stop, with message holding the reason or the help text; an empty one
 * means options holds the values read. Both tests go through parse, which puts a program name in
 * front as a real argv has. Each also makes its own temporary folder, because the screenshot
 * checks depend on what exists on disk.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/TempFolder.h"

namespace {

// The name is inserted before any pointer is taken, since inserting moves the strings and would
// leave earlier pointers dangling. The pointers borrow from args, so they hold only until this
// returns. An empty argument is passed on as an empty string, not dropped.
CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "doors52");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parseCommandLine(int(argv.size()), argv.data());
}

// An empty last argument shows only as a trailing space: {"--fps", ""} gives "--fps ".
std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

}  // namespace

TEST(CommandLine, BadInputStopsWithExit2AndOneLineSayingWhatIsWrong) {
  testing_support::TempFolder temp("cli");
  const std::string dir = temp.path().string();
  // A folder with an image's name, for the row that expects "it is a folder".
  std::filesystem::create_directories(temp.path() / "shots.png");
  // The unnamed stream closes at the end of this statement, so the file is on disk before any row
  // uses it as a parent folder.
  std::ofstream(temp.path() / "file") << "not a folder";
  struct Case {
    std::vector<std::string> args;
    // Only the start of the expected message; rows leave out an ending such as the seed's upper
    // limit or the system's reason for /proc.
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--frames", "abc"}, "--frames: 'abc' is not a number"},
      {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
      {{"--frames", "-5"}, "--frames: '-5' is outside 0 to 1000000000"},
      {{"--frames", "99999999999999999999999"}, "--frames: '99999999999999999999999' is outside 0 to 1000000000"},
      {{"--seconds", "nan"}, "--seconds: 'nan' is not a number"},
      {{"--seconds", "inf"}, "--seconds: 'inf' is not a number"},
      {{"--seconds", "2s"}, "--seconds: '2s' is not a number"},
      {{"--seconds", "1e99"}, "--seconds: '1e99' is outside 0 to 10000000"},
      {{"--fps", "0"}, "--fps: '0' is outside 1 to 1000"},
      {{"--fps", ""}, "--fps: '' is not a number"},
      {{"--seed", "x"}, "--seed: 'x' is not a number"},
      {{"--seed", "-1"}, "--seed: '-1' is outside 0 to"},
      {{"--width", "0x100"}, "--width: '0x100' is not a number"},
      {{"--height", "100"}, "--height: '100' is outside 120 to 16384"},
      {{"--bench-frames", "many"}, "--bench-frames: 'many' is not a number"},
      {{"--frames"}, "--frames: 1 required INT missing"},
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"--script", "a.script", "--replay", "b.txt"}, "--script excludes --replay"},
      {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "--screenshot needs rendering; it cannot be used with --headless"},
      {{"--screenshot", dir + "/a.png"}, "--screenshot is written with the last frame: give --frames or --seconds"},
      {{"--frames", "5", "--screenshot", dir + "/none/a.png"},
       "--screenshot: cannot write " + dir + "/none/a.png: there is no folder " + dir + "/none"},
      {{"--frames", "5", "--screenshot", dir + "/file/a.png"},
       "--screenshot: cannot write " + dir + "/file/a.png: there is no folder " + dir + "/file"},
      {{"--seconds", "1", "--screenshot", dir + "/shots.png"}, "--screenshot: cannot write " + dir + "/shots.png: it is a folder"},
      {{"--frames", "5", "--screenshot", "/proc/a.png"}, "--screenshot: cannot write /proc/a.png: "},
      {{"--headless", "--monkey", "ten"}, "--monkey: 'ten' is not a number"},
      {{"--headless", "--monkey", "0"}, "--monkey: '0' is outside 1 to 10000000"},
      {{"--monkey", "60"}, "--monkey plays as fast as it can: add --headless"},
      {{"--headless", "--monkey", "60", "--script", "a.script"}, "--script excludes --monkey"},
      {{"--headless", "--monkey", "60", "--seconds", "5"}, "--seconds excludes --monkey"},
      {{"--headless", "--monkey", "60", "--record", "a.script"}, "--record excludes --monkey"},
      {{"--headless", "--monkey", "60", "--bench-frames", "10"}, "--bench-frames excludes --monkey"},
  };
  for (const Case& c : cases) {
    CommandLine line = parse(c.args);
    SCOPED_TRACE(joined(c.args));
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(line.exitCode.has_value());
    EXPECT_EQ(*line.exitCode, 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line.message.rfind(c.message, 0), 0u) << line.message;
    EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
  }
  EXPECT_FALSE(std::filesystem::exists("/proc/a.png"));
}

TEST(CommandLine, GoodInputIsReadAndLeavesNoFileBehind) {
  testing_support::TempFolder temp("cli");
  const std::string shot = (temp.path() / "shot.png").string();
  // "1e3" is accepted for a whole number because its value is whole, unlike 1.5. The seed is 2^64
  // - 1, the largest 64-bit value; passing through a double would round it to 2^64.
  CommandLine line = parse({"--frames", "1e3", "--seconds", "+2.5", "--fps", "30", "--seed", "18446744073709551615",
                            "--width", "640", "--screenshot", shot, "--verbose"});
  ASSERT_FALSE(line.exitCode.has_value()) << line.message;
  EXPECT_EQ(line.options.run.frames, 1000);
  EXPECT_DOUBLE_EQ(line.options.run.seconds, 2.5);
  EXPECT_EQ(line.options.run.fps, 30);
  EXPECT_EQ(line.options.seed, 18446744073709551615u);
  EXPECT_EQ(line.options.window.width, 640);
  EXPECT_TRUE(line.options.verbose);
  EXPECT_FALSE(std::filesystem::exists(shot)) << "the write check must not leave an empty PNG";
  EXPECT_LT(line.options.monkeySeconds, 0) << "no monkey unless asked for";

  CommandLine monkey = parse({"--headless", "--monkey", "3.6e3", "--seed", "4"});
  ASSERT_FALSE(monkey.exitCode.has_value()) << monkey.message;
  EXPECT_DOUBLE_EQ(monkey.options.monkeySeconds, 3600);

  CommandLine help = parse({"--help"});
  ASSERT_TRUE(help.exitCode.has_value());
  // Help also stops the program, but with 0 where bad input gives 2.
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_NE(help.message.find("--screenshot"), std::string::npos);
}
