#pragma once

// Counts of recent log lines, for tests that check a message is logged once.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace testing_support {

/// How many of the recent log lines contain `text`.
inline std::size_t logLinesWith(std::string_view text) {
  const auto lines = platform::recentLogLines();
  return std::size_t(std::count_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace testing_support
