/*
 * Locates the game's assets from the program's own path: the first candidate folder containing
 * scenes/scenes.json wins, and the folders tried feed the message for a failed search.
 */
#include "platform/app/AssetFolder.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string AssetLookup::missingMessage() const {
  std::string message = "cannot find the game's assets (scenes/scenes.json); looked in";
  for (size_t i = 0; i < tried.size(); ++i) message += (i == 0 ? " " : " and ") + tried[i].string();
  return message;
}

fs::path executablePath(const fs::path& fallback) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  fs::path absolute = fs::absolute(fallback, ec);
  return ec ? fallback : absolute;
}

AssetLookup findAssetFolder(const fs::path& executable) {
  fs::path dir = executable.parent_path();
  AssetLookup lookup;
  // For /opt/game/bin/app: /opt/game/bin/assets, then /opt/game/share/games/doors52, the ".."
  // being folded without touching the disk.
  lookup.tried = {(dir / "assets").lexically_normal(), (dir / ".." / "share" / "games" / "doors52").lexically_normal()};
  for (const fs::path& candidate : lookup.tried) {
    // With an error code, a candidate that cannot be examined counts as not found instead of
    // throwing.
    std::error_code ec;
    if (fs::is_regular_file(candidate / "scenes" / "scenes.json", ec)) {
      lookup.found = candidate;
      break;
    }
  }
  return lookup;
}

}  // namespace platform
