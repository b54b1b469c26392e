/*
 * Maps keys to script names and back through one table indexed by the key's numeric value.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

// Order must follow the Key enumerators: "a" sits at 1 and "0" at 27, the value of Digit0. A
// forgotten entry still compiles, but shifts later names and leaves an empty one last.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "unknown",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "up", "down", "left", "right",
    "space", "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt",
    "escape", "tab", "return", "backspace",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

// Only `a` is folded, so `lower` must already be lower case. The unsigned cast keeps negative
// chars out of std::tolower, where they are undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i]) return false;
  return true;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  // Index 0 is "unknown", which is not a key anyone can press.
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (equalsIgnoringCase(name, kKeyNames[i])) return Key(i);
  return std::nullopt;
}

std::string_view keyName(Key key) {
  size_t i = size_t(key);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

}  // namespace platform
