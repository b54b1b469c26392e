/*
 * Turns the button's caption into a level number, stores it and then loads the level scene.
 */
#include "menu/Level.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/SceneContract.h"

void Level::Load() {
  const std::string& caption = _level->text;
  std::int32_t level = 0;
  const char* end = caption.data() + caption.size();
  auto [stop, error] = std::from_chars(caption.data(), end, level);
  // from_chars stops at the first non-digit: "12a" parses as 12 but leaves `stop` short of `end`,
  // so it is rejected.
  if (caption.empty() || error != std::errc() || stop != end)
    throw std::runtime_error("level button caption \"" + caption + "\" is no whole number");
  engine().settings().setInt(keys::kCurrentLevel, level);
  engine().loadScene(kLevelScene);
}
