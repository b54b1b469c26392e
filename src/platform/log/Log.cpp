/*
 * Sends each message to stderr, the log file and a bounded list of recent lines. Both logging
 * functions go through write(), and one mutex guards the outputs and their settings, so lines from
 * different threads do not mix.
 */
#include "platform/log/Log.h"

#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace platform {
namespace {

constexpr size_t kRecentLines = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> recent;
  std::ofstream file;
  bool echo = true;
  bool verbose = false;
};

LogState& state() {
  static LogState s;
  return s;
}

void write(std::string_view message, bool debug) {
  std::string line(message);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Debug lines need both echo and verbose; muting the echo silences them too.
  if (s.echo && (!debug || s.verbose)) std::cerr << line << '\n';
  // Flushed per line, so what was logged is handed to the system even if the process aborts next.
  if (s.file.is_open()) s.file << line << '\n' << std::flush;
  // Moves the text away, so this has to follow the other outputs.
  s.recent.push_back(std::move(line));
  if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

}  // namespace

void logLine(std::string_view message) { write(message, false); }

void logDebug(std::string_view message) { write(message, true); }

void setLogVerbose(bool verbose) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

bool logVerbose() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.verbose;
}

void setLogFile(const std::filesystem::path& file) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // An open stream refuses a second open(), so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (!file.empty()) s.file.open(file, std::ios::app);
}

void startLogFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Errors land in ec instead of being thrown; an older ".1" is replaced.
  if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
  setLogFile(file);
}

void setLogEcho(bool echo) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

std::vector<std::string> recentLogLines() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

// Searches line by line, debug lines included; text containing a line break never matches, since
// write() replaced those.
bool logContains(std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.recent)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void clearRecentLog() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

}  // namespace platform
