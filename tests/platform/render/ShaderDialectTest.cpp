// Every program of the renderer and the UI compiles and links from the same sources under a
// GL 3.3 core context and under a GL ES 3.0 one (what a browser's WebGL 2 is), each with the
// version line its context asks for.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/ShaderPreamble.h"
#include "platform/render/Window.h"
#include "platform/ui/UiRenderer.h"
#include "support/GlRequired.h"

using namespace platform;

namespace {

// Checks the shader preamble at two levels: first as plain text picked from a GL version string,
// then by building programs in a live context. The second part is parameterized by a bool, true
// for GL ES, which sets the window's context, the expected preamble and the test's name. Its
// window must exist before anything is compiled.
TEST(ShaderPreamble, VersionLineFollowsTheContext) {
  struct Case {
    const char* glVersion;
    const char* firstLine;
  };
  const Case cases[] = {
      {"4.6 (Core Profile) Mesa 22.3.6", "#version 330 core\n"},
      {"3.3 (Core Profile) Mesa 22.3.6", "#version 330 core\n"},
      {"OpenGL ES 3.2 Mesa 22.3.6", "#version 300 es\n"},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", "#version 300 es\n"},
      {"", "#version 330 core\n"},
  };
  for (const Case& c : cases) {
    const std::string preamble = shaderPreamble(c.glVersion);
    // substr clamps to the preamble's length, so a preamble that is too short fails the comparison
    // instead of throwing.
    EXPECT_EQ(preamble.substr(0, std::string(c.firstLine).size()), c.firstLine) << c.glVersion;
    EXPECT_EQ(preamble.find("precision highp float;") != std::string::npos,
              std::string(c.firstLine).find("es") != std::string::npos)
        << c.glVersion;
  }
}

class ShaderDialect : public ::testing::TestWithParam<bool> {};

TEST_P(ShaderDialect, EveryProgramCompilesAndLinks) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Declared outside the try so that the window outlives it and lasts through the compiles below.
  std::unique_ptr<Window> window;
  try {
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    options.glEs = GetParam();
    window = std::make_unique<Window>(options);
  } catch (const std::exception& e) {
    DOORS_WITHOUT_GL("no " << (GetParam() ? "GL ES 3.0" : "GL 3.3") << " context here: " << e.what());
  }
  EXPECT_EQ(currentShaderPreamble().find("#version 300 es") == 0, GetParam());
  // 3 * 2 * 7 * 2 = 84 variants. Shadows 0 sets neither shadow flag, 1 sets shadows and 2 sets
  // inShadow, so the two are never set together.
  for (int shadows = 0; shadows < 3; ++shadows)
    for (int checker = 0; checker < 2; ++checker)
      for (int fog = 0; fog < 7; ++fog)
        for (bool flat : {false, true}) {
          ShaderVariant v;
          v.shadows = shadows == 1;
          v.inShadow = shadows == 2;
          v.checker = checker;
          v.fog = fog > 0;
          // Fog 1 to 3 gives modes 0 to 2 with fogPerVertex off, and 4 to 6 the same modes with it
          // on: 5 gives (5 - 1) % 3 = 1, per vertex.
          if (fog > 0) v.fogMode = FogMode((fog - 1) % 3);
          v.fogPerVertex = fog > 3;
          v.flatFaces = flat;
          EXPECT_NO_THROW(GlProgram(RenderShaders::litVertex(v), RenderShaders::litFragment(v)))
              << "variant " << v.index();
        }
  EXPECT_NO_THROW(GlProgram(RenderShaders::depthVertex(), RenderShaders::depthFragment()));
  EXPECT_NO_THROW(UiRenderer());
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderDialect, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("GlEs30") : std::string("Gl33Core"); });

}  // namespace
