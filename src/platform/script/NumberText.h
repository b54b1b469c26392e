#pragma once

#include <charconv>

namespace platform {

/// Floating-point text the same on every build: the browser build's library has std::to_chars
/// and std::from_chars for whole numbers only. These behave as the standard's plain overloads.

/// The shortest text that reads back as exactly `value`, fixed or scientific, whichever is
/// shorter (fixed on a tie): "10", "0.1", "1e+22", "-0", "inf", "nan".
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

/// Reads the longest number at `first` ("-1.5e3", "inf", "nan"; no leading space, '+' or hex),
/// rounded to the nearest value. A value too large or too small to hold answers
/// result_out_of_range and leaves `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

}  // namespace platform
