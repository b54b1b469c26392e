/*
 * Turns the program's arguments into a filled-in options record, or into an exit code and a
 * message when the program should stop at once. CLI11 writes each value straight into the options
 * as it parses; numeric options first pass through a validator that checks the text and may
 * rewrite it into a form CLI11 can convert. Rules about pairs of options are declared as
 * exclusions before parsing, while rules that depend on what was given, or on the disk, are
 * checked after it.
 */
#include "CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "platform/script/NumberText.h"

namespace {

namespace fs = std::filesystem;

// Trims the six decimals of std::to_string: 0.5 gives "0.500000" and then "0.5", while 160 gives
// "160.000000", then "160.", then "160".
std::string shown(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

/// A number between lo and hi, said plainly when it is not: CLI11's own checks call "abc" out of
/// range and let "nan" through a range check. A whole number may be written as "1e3" or "5.0".
template <class T>
CLI::Validator numberIn(T lo, T hi) {
  // A returned string is the error and an empty one means accepted. The text comes by reference,
  // so options must attach this with transform() for a rewrite to reach the conversion.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        double value = 0;
        auto [end, ec] = platform::fromChars(digits.data(), digits.data() + digits.size(), value);
        // Trailing characters, as in "12abc", leave `end` short of the text. A number too large
        // for a double passes on to the range message below.
        if (digits.empty() || ec == std::errc::invalid_argument || end != digits.end() ||
            (ec == std::errc() && !std::isfinite(value)))
          return "'" + text + "' is not a number";
        if constexpr (std::is_integral_v<T>)
          if (ec == std::errc() && value != std::floor(value)) return "'" + text + "' is not a whole number";
        if (ec == std::errc::result_out_of_range || value < double(lo) || value > double(hi))
          return "'" + text + "' is outside " + shown(double(lo)) + " to " + shown(double(hi));
        if constexpr (std::is_integral_v<T>) {
          T whole{};
          auto [wholeEnd, wholeEc] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
          // Only spellings the integer parser can't finish are rewritten: "1e3" stops at the "e"
          // and becomes "1000". Plain digits stay as typed, so a long seed isn't rounded through
          // the double.
          if (wholeEc != std::errc() || wholeEnd != digits.end()) text = std::to_string(T(value));
        }
        return {};
      },
      "");
}

/// Empty when a PNG can be written at `file`, else why not. Creates nothing that stays.
std::string screenshotProblem(const fs::path& file) {
  std::error_code ec;
  // A bare file name has no parent path and means the current folder.
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::is_directory(folder, ec)) return "cannot write " + file.string() + ": there is no folder " + folder.string();
  if (fs::is_directory(file, ec)) return "cannot write " + file.string() + ": it is a folder";
  // Must be asked before the probe, because opening creates the file.
  const bool existed = fs::exists(file, ec);
  {
    // Append mode leaves the contents of an existing picture untouched; the block closes the
    // stream before the removal below.
    std::ofstream probe(file, std::ios::app | std::ios::binary);
    if (!probe) return "cannot write " + file.string() + ": " + std::strerror(errno);
  }
  if (!existed) fs::remove(file, ec);
  return {};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  GameOptions& o = result.options;
  CLI::App cli{"52 Doors"};
  cli.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed frame time");
  auto* frames = cli.add_option("--frames", o.run.frames, "Stop after N frames (up to 1000000000)")->transform(numberIn(0LL, 1000000000LL));
  auto* seconds = cli.add_option("--seconds", o.run.seconds, "Stop after S seconds of game time (up to 10000000)")
                      ->transform(numberIn(0.0, 1e7));
  cli.add_option("--fps", o.run.fps, "Frame rate: fixed when headless, the target in the window (1 to 1000)")
      ->transform(numberIn(1, 1000));
  cli.add_option("--scene", o.scene, "Start in this scene instead of the first of the scene list");
  // The type is spelled out because 0 and UINT64_MAX would deduce different ones.
  cli.add_option("--seed", o.seed, "Seed of the random numbers")->transform(numberIn<uint64_t>(0, UINT64_MAX));
  cli.add_option("--data-dir", o.dataDir, "Folder for progress, options and the log");
  cli.add_option("--width", o.window.width, "Window width (160 to 16384)")->transform(numberIn(160, 16384));
  cli.add_option("--height", o.window.height, "Window height (120 to 16384)")->transform(numberIn(120, 16384));
  cli.add_flag("--fullscreen", o.window.fullscreen, "Open the window full screen");
  auto* screenshot = cli.add_option("--screenshot", o.screenshot,
                                    "Write a PNG of the last frame to FILE before exiting (with --frames or --seconds)");
  auto* bench = cli.add_option("--bench-frames", o.benchFrames, "Time N rendered frames (1 to 100000) and print the median and 95th percentile")
      ->transform(numberIn(1, 100000));
  auto* script = cli.add_option("--script", o.automation.script,
                                "Run an automation script: exit 0 passed, 1 a check failed, 2 a script error");
  auto* record = cli.add_option("--record", o.automation.record, "Record the session as a script that replays it");
  auto* replay = cli.add_option("--replay", o.automation.replay, "Play a recorded session back")->excludes(script);
  auto* monkey = cli.add_option("--monkey", o.monkeySeconds,
                                "Play random input for S seconds of game time (1 to 10000000), print what was done "
                                "and every contained failure; exit 1 if any was seen (with --headless)")
                     ->transform(numberIn(1.0, 1e7))
                     ->excludes(script)
                     ->excludes(replay)
                     ->excludes(frames)
                     ->excludes(seconds);
  cli.add_flag("--verbose", o.verbose, "Show the log's detail lines and the audio libraries' messages on the terminal");
  // These exclusions wait until here because the script and replay options are declared after the
  // screenshot one. CLI11 applies an exclusion in both directions.
  screenshot->excludes(script)->excludes(replay);
  monkey->excludes(screenshot)->excludes(record)->excludes(bench);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first, or --help would exit with
    // 2.
    result.exitCode = 0;
    result.message = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.message = e.what();
    return result;
  }

  auto fail = [&](std::string message) {
    result.exitCode = 2;
    result.message = std::move(message);
    return result;
  };
  // count() tells whether the option was given at all, whatever value its field holds.
  if (monkey->count() > 0 && !o.headless) return fail("--monkey plays as fast as it can: add --headless");
  if (!o.screenshot.empty()) {
    if (o.headless) return fail("--screenshot needs rendering; it cannot be used with --headless");
    // "--frames 0" satisfies this, since presence is tested and not the value.
    if (frames->count() == 0 && seconds->count() == 0)
      return fail("--screenshot is written with the last frame: give --frames or --seconds");
    // Comes last so that the disk is touched only once the other checks have passed.
    if (std::string problem = screenshotProblem(o.screenshot); !problem.empty()) return fail("--screenshot: " + problem);
  }
  // Success leaves the exit code and message as they were constructed.
  return result;
}
