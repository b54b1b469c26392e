#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// Where the game looked for its assets and what it found.
struct AssetLookup {
  /// The folder holding scenes/scenes.json; empty when none of the candidates has it.
  std::filesystem::path found;
  /// Every folder looked in, in order.
  std::vector<std::filesystem::path> tried;

  /// One line naming the folders looked in, for when nothing was found.
  std::string missingMessage() const;
};

/// The running program's own file (/proc/self/exe), or `fallback` when the system does not say.
std::filesystem::path executablePath(const std::filesystem::path& fallback);

/// Looks for the assets of a game binary at `executable`: next to it (the build tree), then in
/// ../share/games/doors52 relative to it (an installed or unpacked package, wherever its root is).
AssetLookup findAssetFolder(const std::filesystem::path& executable);

}  // namespace platform
