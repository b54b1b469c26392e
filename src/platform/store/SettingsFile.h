#pragma once

#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The on-disk side of the settings store: format, validation and crash-safe replacement.
// Private to platform/store.
namespace platform::settings_file {

/// Result of reading the store file.
struct ReadResult {
  enum class Kind { Missing, Ok, Bad };
  Kind kind = Kind::Missing;
  SettingsStore::Values values;
  std::string error;  ///< why the file is bad, for the log
};

/// Reads and validates `file`; anything over `maxBytes` or with a key over `maxKeyBytes` is Bad.
ReadResult read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                std::size_t maxKeyBytes);

/// Validates the file's bytes; a key over `maxKeyBytes` is Bad.
ReadResult decode(std::string_view text, std::size_t maxKeyBytes);

/// The file's bytes for `values`.
std::string encode(const SettingsStore::Values& values);

/// True when `key` survives a round trip through the file (valid UTF-8).
bool isStorableKey(std::string_view key);

/// Replaces `file` with `bytes` so that a crash at any moment leaves the old or the new contents:
/// temp file in the same folder, fsync, rename, fsync of the folder. Empty on success, else why.
std::string writeAtomically(const std::filesystem::path& file, std::string_view bytes);

/// The temp file that process `pid` writes before renaming it over `file`.
std::filesystem::path tempFile(const std::filesystem::path& file, long pid);

/// Deletes temp files beside `file` left by writers that no longer run (crashes).
void removeStaleTemps(const std::filesystem::path& file);

/// Renames `file` to an unused `<name>.corrupt-<UTC time>[-N]` beside it. The new path, or
/// nothing (with `error` set) when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error);

}  // namespace platform::settings_file
