#pragma once

// Tests that need a GL context skip where none can be made, except where the environment says GL
// must work (DOORS_REQUIRE_GL=1, set by CI): there a missing context fails, so a GL test cannot
// pass without having run.

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

inline bool glRequired() {
  const char* value = std::getenv("DOORS_REQUIRE_GL");
  return value && std::string_view(value) == "1";
}

}  // namespace testing_support

/// Ends the current test (or SetUp) for want of a GL context: a skip, or a failure where GL is
/// required. `why` is streamed into the message.
#define DOORS_WITHOUT_GL(why)                                                           \
  do {                                                                                  \
    if (testing_support::glRequired()) GTEST_FAIL() << "DOORS_REQUIRE_GL=1: " << why;   \
    GTEST_SKIP() << why;                                                                \
  } while (0)
