#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// A keyboard key by its position on a US layout (so WASD stays under the left hand on any layout).
enum class Key : uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Escape, Tab, Return, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// The key a script names: "w", "7", "up", "space", "lshift", "escape", "f5", ... (any case).
/// Empty for a name that is no key.
std::optional<Key> keyFromName(std::string_view name);

/// The lower-case name keyFromName accepts; "unknown" for Key::Unknown.
std::string_view keyName(Key key);

}  // namespace platform
