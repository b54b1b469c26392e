#pragma once

// JSON reading for the files the game takes from outside (scene files, the settings file): a
// nesting bound, so a hostile file cannot exhaust the stack of whoever walks the result, and a
// failure that says where in the document it happened. Private to the engine layer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::json_reader {

/// One step from a container to a member: a key of an object or an index of an array.
struct Step {
  bool isIndex = false;
  std::string key;
  std::size_t index = 0;
};

struct Failure {
  /// "not valid JSON: ...", "number out of range: 1e400", "nested deeper than N levels".
  std::string what;
  /// The value being read when it failed, from the top level.
  std::vector<Step> where;
};

/// Parses `text` with at most `maxDepth` arrays and objects open at once. On failure returns
/// false with `failure` set; `document` then holds what was read before the failure, so a
/// caller can name the place from the members around it.
bool parse(std::string_view text, std::size_t maxDepth, nlohmann::json& document, Failure& failure);

/// A value for a message, never longer than about `maxChars`: scalars as written (cut short),
/// arrays and objects by their kind only.
std::string describe(const nlohmann::json& value, std::size_t maxChars = 48);

}  // namespace platform::json_reader
