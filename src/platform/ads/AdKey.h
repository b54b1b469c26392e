#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The environment variable that sets the ad network's application key; it wins over the file.
inline constexpr const char* kAdKeyVariable = "DOORS_AD_KEY";
/// The file in the data folder whose first line is the application key.
inline constexpr const char* kAdKeyFile = "ad-key.txt";

/// The application key as set (surrounding white space trimmed), and where it came from; empty
/// when neither the environment nor the data folder sets one. Not checked here.
struct AdKeySetting {
  std::optional<std::string> key;
  std::string source;
};
AdKeySetting readAdKey(const std::filesystem::path& dataDir);

/// True for exactly 48 lowercase hexadecimal characters.
bool validAdKey(const std::string& key);

}  // namespace platform
