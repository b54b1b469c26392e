#pragma once

// A hidden window with a GL context through SDL's offscreen driver (no display needed), shared
// by every test of a suite. Where no context can be made at all the tests skip, saying why (or
// fail, where DOORS_REQUIRE_GL=1).

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "platform/render/Window.h"
#include "support/GlRequired.h"

namespace testing_support {

template <int Width, int Height>
class OffscreenWindowSuite : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{Width, Height};

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
      platform::WindowOptions options;
      options.width = Width;
      options.height = Height;
      options.hidden = true;
      options.vsync = false;
      window_ = std::make_unique<platform::Window>(options);
    } catch (const std::exception& e) {
      skipReason_ = e.what();
    }
  }
  static void TearDownTestSuite() { window_.reset(); }
  void SetUp() override {
    if (!window_) DOORS_WITHOUT_GL("no GL context can be created here: " << skipReason_);
  }

  static inline std::unique_ptr<platform::Window> window_;
  static inline std::string skipReason_;
};

}  // namespace testing_support
