#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/Headless.h"
#include "platform/render/Window.h"
#include "platform/script/Automation.h"

/// Everything the command line chooses.
struct GameOptions {
  bool headless = false;
  platform::HeadlessOptions run;
  std::string scene;
  uint64_t seed = 5489u;
  std::string dataDir;
  platform::WindowOptions window;
  std::string screenshot;
  int benchFrames = 0;
  /// Game time the monkey plays (s); below 0: no monkey.
  double monkeySeconds = -1;
  bool verbose = false;
  platform::AutomationOptions automation;
};

struct CommandLine {
  GameOptions options;
  /// Set when the program stops at once: 0 after --help (message: the help text), 2 on a bad
  /// command line (message: one line saying what is wrong).
  std::optional<int> exitCode;
  std::string message;
};

/// Reads the command line. Numbers must be numbers and in range, and a screenshot's file must
/// be writable, before anything starts.
CommandLine parseCommandLine(int argc, const char* const* argv);
