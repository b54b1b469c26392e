// The number text every build uses must say and read exactly what the standard's plain
// to_chars/from_chars do here, so scripts, fields and saved values agree between builds.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/script/NumberText.h"

namespace {

// The longest text a double's shortest form needs is 24 characters, as in
// -2.2250738585072014e-308, so 64 leave room. No terminator is written, so the string is cut at
// the returned end. A failed write is noted with EXPECT, since ASSERT cannot be used in a function
// that returns a value.
template <class T>
std::string ours(T value) {
  char buf[64];
  auto [end, ec] = platform::toChars(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

template <class T>
std::string standard(T value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

// Bits must be an unsigned type exactly as wide as T, because the random patterns below are copied
// over the value byte for byte.
template <class T, class Bits>
std::vector<T> samples() {
  // Negative zero is spelled -T(0), since a plain -0 is an integer and loses the sign.
  std::vector<T> values = {0, -T(0), 1, -1, 10, 100, 1e6, 1e7, 123456, 1234567, 0.1, 0.02, 1.0 / 3, 2.5e-5,
                           1e-4, 1e-5, 0.001, 9.5, 1e21, 1e22, 1e23, 3.14159,
                           std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                           std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::epsilon(),
                           std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()};
  for (int e = -60; e <= 60; ++e) values.push_back(std::ldexp(T(1), e));  // where the gap below halves
  // The fixed seed makes the same bit patterns come up on each run, so a failure can be repeated.
  std::mt19937_64 random(52);
  for (int i = 0; i < 20000; ++i) {
    const Bits bits = Bits(random());
    T value;
    std::memcpy(&value, &bits, sizeof value);
    // NaNs are left out because their text does not carry every bit, so the byte comparison after
    // reading back could not hold. Infinities stay in.
    if (!std::isnan(value)) values.push_back(value);
  }
  // Raw bit patterns spread over the whole exponent range, so everyday magnitudes need their own
  // draw.
  for (int i = 0; i < 2000; ++i) values.push_back(T(std::uniform_real_distribution<double>(-500, 500)(random)));
  return values;
}

TEST(NumberText, WritesWhatTheStandardWritesAndReadsItBack) {
  for (double value : samples<double, std::uint64_t>()) {
    const std::string text = ours(value);
    ASSERT_EQ(text, standard(value)) << "double bits " << std::hexfloat << value;
    double back = 0;
    auto [end, ec] = platform::fromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc()) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // Comparing bytes catches a lost minus on zero, which == would let through.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
  // Floats need their own pass: the shortest text that gives back a float is shorter than that of
  // the same value as a double.
  for (float value : samples<float, std::uint32_t>()) {
    const std::string text = ours(value);
    ASSERT_EQ(text, standard(value)) << "float " << std::hexfloat << value;
    float back = 0;
    auto [end, ec] = platform::fromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc()) << text;
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
  EXPECT_EQ(ours(std::numeric_limits<double>::quiet_NaN()), standard(std::numeric_limits<double>::quiet_NaN()));
}

TEST(NumberText, ReadsWhereTheStandardReadsAndStopsWhereItStops) {
  const char* texts[] = {"1.5", "-2", "1e3", "1E-3", "5.", ".5", "-.5", "0007", "1e", "1e+", "1e-x", "2.5abc",
                         "inf", "-Infinity", "infinit", "nan", "NaN(123)", "nan(", "+1", " 1", "", "-", ".",
                         "e5", "0x1p3", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
                         "0.000000000000000000000000000000000000000001", "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827021181583404541015625"};
  for (const char* text : texts) {
    const char* last = text + std::strlen(text);
    // Both start at 7, so an output left untouched by one reader and written by the other shows up
    // as a difference.
    double a = 7, b = 7;
    auto ra = platform::fromChars(text, last, a);
    auto rb = std::from_chars(text, last, b);
    EXPECT_EQ(ra.ec, rb.ec) << '"' << text << '"';
    // Offsets show how much was consumed: "2.5abc" stops at 3, and "1e+" at 1 because its exponent
    // has no digits.
    EXPECT_EQ(ra.ptr - text, rb.ptr - text) << '"' << text << '"';
    if (!std::isnan(b)) {
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << '"' << text << "\" read " << a << " not " << b;
    }

    // The range differs for floats: "4.9e-324" is a subnormal double but too small for a float.
    float fa = 7, fb = 7;
    auto fra = platform::fromChars(text, last, fa);
    auto frb = std::from_chars(text, last, fb);
    EXPECT_EQ(fra.ec, frb.ec) << "float \"" << text << '"';
    EXPECT_EQ(fra.ptr - text, frb.ptr - text) << "float \"" << text << '"';
    if (!std::isnan(fb)) {
      EXPECT_EQ(std::memcmp(&fa, &fb, sizeof fa), 0) << "float \"" << text << '"';
    }
  }
}

TEST(NumberText, ShortBufferIsRefused) {
  // "1234.5" takes six characters, so three cannot hold it. On refusal the returned end is the end
  // of the buffer.
  char buf[3];
  auto [end, ec] = platform::toChars(buf, buf + sizeof buf, 1234.5);
  EXPECT_EQ(ec, std::errc::value_too_large);
  EXPECT_EQ(end, buf + sizeof buf);
}

}  // namespace
