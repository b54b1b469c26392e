#pragma once

#include <cmath>
#include <string>

/// The countdown display shared by the puzzle and the scene timer: whole minutes with at least one
/// digit, a colon, whole seconds with at least two ("5:05", "0:20"). Returns the seconds part in
/// `secondsPart`, which decides the puzzle's loss.
inline std::string countdownText(float remaining, int* secondsPart = nullptr) {
  const int minutes = int(std::floor(remaining / 60.0f));
  const int seconds = int(std::floor(remaining - float(minutes) * 60.0f));
  if (secondsPart) *secondsPart = seconds;
  std::string s = std::to_string(seconds);
  if (seconds >= 0 && seconds < 10) s = "0" + s;
  return std::to_string(minutes) + ":" + s;
}
