/*
 * Finds the application key, from the environment before the data folder, and checks its form
 * separately, so a malformed key is still returned for the caller to report.
 */
#include "platform/ads/AdKey.h"

#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

std::string trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

AdKeySetting readAdKey(const std::filesystem::path& dataDir) {
  // A variable holding only white space still counts as set: the key is then an empty string,
  // which validAdKey refuses, and the file is not read.
  if (const char* value = std::getenv(kAdKeyVariable); value && *value)
    return {trimmed(value), std::string("the environment variable ") + kAdKeyVariable};
  if (dataDir.empty()) return {};
  const std::filesystem::path file = dataDir / kAdKeyFile;
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  return {trimmed(line), file.string()};
}

bool validAdKey(const std::string& key) {
  if (key.size() != 48) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace platform
