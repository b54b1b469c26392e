/*
 * Turns float and double values into their shortest round-trip text and back, using the C
 * library's printf and strto functions. For writing, shortest() handles the sign and special
 * values, fewestDigits() tries growing precisions until the text reads back as the same value, and
 * put() copies the chosen layout into the caller's buffer. For reading, numberEnd() marks how far
 * the number reaches and parse() converts just that stretch.
 */
#include "platform/script/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace platform {
namespace {

// Floats go through strtof rather than strtod and a cast, because rounding twice can land on a
// neighbouring float.
template <class T>
T readBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Follows the std::to_chars contract: text that does not fit writes nothing and answers `last`,
// and no terminating null is added.
std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

/// Significant digits d1 d2 ... with the value d1.d2... * 10^exponent.
struct Decimal {
  // Holds no point: "125" with exponent -1 is 1.25e-1, or 0.125.
  std::string digits;
  int exponent = 0;
  std::string text() const {
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  }
};

Decimal rounded(double magnitude, int precision) {
  char buf[64];
  // %e prints one digit before the point, hence precision - 1 after it: 0.125 at precision 3 gives
  // "1.25e-01", so digits "125" and exponent -1.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
  Decimal d;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) d.digits += *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

/// The same number of digits, one unit in the last place up or down.
Decimal nudged(Decimal d, int step) {
  // At most 17 digits arrive here, which fit an unsigned 64-bit integer.
  std::string digits = std::to_string(std::stoull(d.digits) + step);
  if (digits.size() > d.digits.size()) {
    // A carry adds a digit: 999 + 1 is 1000, kept as "100" with the exponent one higher.
    digits.pop_back();
    ++d.exponent;
  } else if (digits.size() < d.digits.size() || digits == "0") {
    // A borrow loses a digit: 100 - 1 is 99, kept as "999" with the exponent one lower, so 1.00
    // steps down to 0.999.
    digits += '9';
    --d.exponent;
  }
  d.digits = digits;
  return d;
}

/// The fewest significant digits that read back exactly, nearest the value among those: printf
/// rounds correctly, and where the gap below a power of two is half the one above, the nearest
/// such digits may miss while a neighbour reads back.
template <class T>
Decimal fewestDigits(T magnitude) {
  Decimal found;
  // max_digits10 digits are enough to tell any two values of T apart, so the last pass reads back
  // at the latest.
  for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
    found = rounded(double(magnitude), precision);
    if (readBack<T>(found.text().c_str()) == magnitude) break;
    if (precision == 1) continue;
    const Decimal up = nudged(found, 1), down = nudged(found, -1);
    const bool upFits = readBack<T>(up.text().c_str()) == magnitude;
    const bool downFits = readBack<T>(down.text().c_str()) == magnitude;
    if (upFits && downFits) {
      // Both neighbours read back, so the closer one wins, measured in long double; on equal
      // distances the lower is taken.
      const long double m = magnitude;
      found = std::fabs(std::strtold(up.text().c_str(), nullptr) - m) <
                      std::fabs(std::strtold(down.text().c_str(), nullptr) - m)
                  ? up
                  : down;
      break;
    }
    if (upFits || downFits) {
      found = upFits ? up : down;
      break;
    }
  }
  while (found.digits.size() > 1 && found.digits.back() == '0') found.digits.pop_back();
  return found;
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
  // signbit rather than a comparison with zero, so that -0 keeps its sign.
  const bool negative = std::signbit(value);
  const std::string sign = negative ? "-" : "";
  if (std::isnan(value)) return put(first, last, sign + "nan");
  if (std::isinf(value)) return put(first, last, sign + "inf");
  if (value == 0) return put(first, last, sign + "0");

  const T magnitude = std::fabs(value);
  const Decimal shortestDigits = fewestDigits(magnitude);
  const std::string& digits = shortestDigits.digits;
  const int exponent = shortestDigits.exponent;
  const int count = int(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int power = std::abs(exponent);
  // The exponent gets at least two digits, as printf writes it: 1e-07, 1e+22.
  scientific += std::string(exponent < 0 ? "e-" : "e+") + (power < 10 ? "0" : "") + std::to_string(power);

  std::string fixed;
  // No digits are left for after the point: "15" with exponent 1 is 15. For 2^60 the shortest
  // digits padded with zeros would give 1152921504606847000, while %.0f gives 1152921504606846976.
  if (exponent >= count - 1) {
    // A whole number written out in full shows all its digits, not the shortest ones and zeros.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", double(magnitude));
    fixed = whole;
  } else if (exponent >= 0)
    fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
  else
    fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
  // The sign lengthens both forms alike, so it is left out of the comparison. 0.001 ties with
  // 1e-03 and stays fixed; 100000 is longer than 1e+05 and turns scientific.
  return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// Ignores case in the text only, so `word` must be given in lower case.
bool startsWithWord(const char* first, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(last - first) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(first[i])) != word[i]) return false;
  return true;
}

/// End of the longest decimal number, infinity or NaN at `first`; `first` when there is none.
const char* numberEnd(const char* first, const char* last, bool& nonZero) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // Tested before "inf", which would otherwise match first and leave "inity" unread.
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf")) return p + 3;
  if (startsWithWord(p, last, "nan")) {
    p += 3;
    const char* q = p;
    if (q != last && *q == '(') {
      ++q;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      // The bracketed part counts only when it is closed: "nan(12" ends right after "nan".
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  // Counted on both sides of the point, so "5." and ".5" are numbers while "-" and "." are not.
  int mantissaDigits = 0;
  auto digitsFrom = [&](const char* q) {
    while (q != last && std::isdigit(static_cast<unsigned char>(*q))) {
      nonZero = nonZero || *q != '0';
      ++mantissaDigits;
      ++q;
    }
    return q;
  };
  p = digitsFrom(p);
  if (p != last && *p == '.') p = digitsFrom(p + 1);
  if (mantissaDigits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* digits = q;
    while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
    // An exponent without digits is left unread: "1e+" ends after the 1.
    if (q != digits) p = q;
  }
  return p;
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
  bool nonZero = false;
  const char* end = numberEnd(first, last, nonZero);
  if (end == first) return {first, std::errc::invalid_argument};
  // The copy gives strtof and strtod a terminated string and keeps them from reading past the
  // accepted end: in "0x10" they see just "0", not a hex number.
  const std::string text(first, end);
  errno = 0;
  const T read = readBack<T>(text.c_str());
  const bool special = std::isinf(read) && (text.find_first_of("iI") != std::string::npos);
  // An infinity that was not spelled out is an overflow ("1e999"), and a zero from a nonzero
  // mantissa is an underflow ("1e-999"); "0e5" is a true zero and passes.
  if ((std::isinf(read) && !special) || (read == 0 && nonZero)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) { return shortest(first, last, value); }
// Needs its own overload: 0.1f widened to double would print as 0.10000000149011612 instead of
// 0.1.
std::to_chars_result toChars(char* first, char* last, float value) { return shortest(first, last, value); }
std::from_chars_result fromChars(const char* first, const char* last, double& value) { return parse(first, last, value); }
std::from_chars_result fromChars(const char* first, const char* last, float& value) { return parse(first, last, value); }

}  // namespace platform
