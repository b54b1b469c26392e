#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Writes one diagnostic line (a warning, a contained failure, an error) to stderr (unless muted)
/// and to the log file, if one is open. Line breaks inside the message are replaced so every
/// entry stays one line.
void logLine(std::string_view message);

/// A detail for whoever reads the log (what was tapped, which device opened): written to the log
/// file and kept with the recent lines, but shown on stderr only when verbose.
void logDebug(std::string_view message);

/// Shows debug lines on stderr too (--verbose).
void setLogVerbose(bool verbose);
bool logVerbose();

/// Opens (appends to) a log file; an empty path closes it.
void setLogFile(const std::filesystem::path& file);

/// Opens a fresh log file for this run, keeping the previous run's as FILE.1.
void startLogFile(const std::filesystem::path& file);

/// Stops echoing to stderr (tests that provoke failures on purpose).
void setLogEcho(bool echo);

/// The most recent lines (at most a few thousand), oldest first, for checks by tests and scripts.
std::vector<std::string> recentLogLines();

/// True when any recent line contains the text.
bool logContains(std::string_view text);

/// Forgets the recent lines (not the file).
void clearRecentLog();

}  // namespace platform
