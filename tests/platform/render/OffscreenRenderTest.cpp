// Renders the demo room with SDL's offscreen video driver (GL through EGL, no display) and
// checks pixels of the picture written to a PNG.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "platform/render/DemoRoom.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

constexpr glm::ivec2 kSize{320, 180};

class OffscreenRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
      WindowOptions options;
      options.width = kSize.x;
      options.height = kSize.y;
      options.hidden = true;
      options.vsync = false;
      window_ = std::make_unique<Window>(options);
      renderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
      skipReason_ = e.what();
      renderer_.reset();
      window_.reset();
    }
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context can be created here: " << skipReason_;
  }

  // Renders, writes the PNG, and returns the picture as read back from the file.
  Image shoot(const RenderFrame& frame, const std::string& name) {
    renderer_->render(frame, kSize);
    const Image captured = renderer_->capture(kSize);
    const auto dir = std::filesystem::temp_directory_path() / "doors-render-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + ".png");
    std::string error;
    EXPECT_TRUE(captured.writePng(file, &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    EXPECT_NE(data, nullptr) << file;
    Image loaded(w, h);
    if (data) std::copy(data, data + size_t(w) * size_t(h) * 4, loaded.bytes().begin());
    stbi_image_free(data);
    EXPECT_EQ(loaded.bytes(), captured.bytes()) << "the PNG holds what was captured";
    window_->swap();
    return loaded;
  }

  static glm::ivec2 pixelOf(const RenderFrame& frame, glm::vec3 world) {
    const glm::vec3 s = frame.camera.worldToScreen(world);
    return {int(s.x), int(s.y)};
  }

  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::string skipReason_;
};

glm::vec3 rgb(glm::u8vec4 p) { return glm::vec3(p) / 255.0f; }

}  // namespace

TEST_F(OffscreenRender, RedBoxIsRedWhereItProjects) {
  DemoRoom room;
  room.setFog(false);
  const RenderFrame frame = room.frame(kSize);
  const Image image = shoot(frame, "red-box");
  ASSERT_EQ(image.width(), kSize.x);
  ASSERT_EQ(image.height(), kSize.y);

  const glm::ivec2 at = pixelOf(frame, DemoRoom::kRedBoxCentre + glm::vec3(0, 0, -0.5f));
  ASSERT_TRUE(at.x > 2 && at.y > 2 && at.x < kSize.x - 2 && at.y < kSize.y - 2);
  for (glm::ivec2 d : {glm::ivec2(0, 0), glm::ivec2(2, 1), glm::ivec2(-2, -1)}) {
    const glm::vec3 c = rgb(image.at(at.x + d.x, at.y + d.y));
    EXPECT_GT(c.x, 0.3f) << "pixel " << at.x + d.x << "," << at.y + d.y;
    EXPECT_GT(c.x, 2.5f * c.y);
    EXPECT_GT(c.x, 2.5f * c.z);
  }
  // Above the box is the far wall, not red.
  const glm::ivec2 wall = pixelOf(frame, DemoRoom::kRedBoxCentre + glm::vec3(0, 1.5f, 0));
  const glm::vec3 above = rgb(image.at(wall.x, wall.y));
  EXPECT_LT(above.x, 1.5f * above.z);
}

TEST_F(OffscreenRender, FogShiftsTheFarWallTowardTheFogColour) {
  DemoRoom room;
  room.setFog(false);
  const RenderFrame clear = room.frame(kSize);
  const Image without = shoot(clear, "fog-off");
  room.setFog(true);
  const RenderFrame foggy = room.frame(kSize);
  const Image with = shoot(foggy, "fog-on");

  const glm::vec3 fogColour = room.fogSettings().color;
  auto towardFog = [&](glm::vec3 world) {
    const glm::ivec2 at = pixelOf(clear, world);
    const float before = glm::length(rgb(without.at(at.x, at.y)) - fogColour);
    const float after = glm::length(rgb(with.at(at.x, at.y)) - fogColour);
    return std::pair{before, after};
  };
  const auto [wallBefore, wallAfter] = towardFog(DemoRoom::kFarWallPoint);
  EXPECT_GT(wallBefore, 0.1f) << "the wall must differ from the fog colour to begin with";
  EXPECT_LT(wallAfter, 0.6f * wallBefore) << "fog pulls the far wall toward its colour";

  // Fog grows with distance: the nearer red box keeps more of its own colour.
  const auto [boxBefore, boxAfter] = towardFog(DemoRoom::kRedBoxCentre + glm::vec3(0, 0, -0.5f));
  EXPECT_GT(boxAfter / boxBefore, wallAfter / wallBefore);
}

TEST_F(OffscreenRender, FloorSeenFromAboveIsDrawnAndShadowedByThePillar) {
  DemoRoom room;
  room.setFog(false);
  room.setShadows(false);
  RenderFrame frame = room.frame(kSize);
  const Image unshadowed = shoot(frame, "no-shadows");

  // Near the camera the floor fills the bottom of the picture, not the clear colour: it
  // survives back-face culling only if its front faces are the clockwise ones.
  const glm::ivec2 floor = pixelOf(frame, {0.25f, 0, -6});
  const glm::vec3 floorColour = rgb(unshadowed.at(floor.x, floor.y));
  EXPECT_GT(glm::length(floorColour - glm::vec3(frame.clearColor)), 0.2f);
  EXPECT_GT(floorColour.x, 0.3f);

  // Light from behind the camera's right shoulder, so the pillar's shadow falls in view.
  const glm::vec3 d = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.5f));
  frame.light->direction = d;
  const Image unshadowed2 = shoot(frame, "no-shadows-side-light");
  frame.light->shadows = true;
  const Image shadowed = shoot(frame, "shadows");
  // Follow the light from the middle of the pillar's axis down to the floor.
  const glm::vec3 middle = DemoRoom::kPillarTop - glm::vec3(0, 0.5f * DemoRoom::kPillarTop.y, 0);
  const glm::vec3 inShadow = middle + d * (middle.y / -d.y);
  const glm::ivec2 at = pixelOf(frame, inShadow);
  const glm::vec3 lit = rgb(unshadowed2.at(at.x, at.y)), dark = rgb(shadowed.at(at.x, at.y));
  EXPECT_LT(dark.x + dark.y + dark.z, 0.75f * (lit.x + lit.y + lit.z))
      << "floor at " << inShadow.x << "," << inShadow.z << " lies in the pillar's shadow";
  // Away from any caster the floor looks the same with and without shadows.
  const glm::ivec2 open = pixelOf(frame, {-4.5f, 0, -4});
  const glm::vec3 a = rgb(unshadowed2.at(open.x, open.y)), b = rgb(shadowed.at(open.x, open.y));
  EXPECT_NEAR(a.x + a.y + a.z, b.x + b.y + b.z, 0.03f);
}

TEST_F(OffscreenRender, SwappedMaterialChangesThePixels) {
  DemoRoom room;
  room.setFog(false);
  RenderFrame frame = room.frame(kSize);
  const glm::ivec2 at = pixelOf(frame, DemoRoom::kRedBoxCentre + glm::vec3(0, 0, -0.5f));
  Material blue{"Blue", {0.05f, 0.1f, 0.9f, 1}, MaterialTexture::None, {}, 1, {}};
  for (DrawItem& item : frame.items)
    if (item.material && item.material->name == "Red") item.material = &blue;
  const glm::vec3 c = rgb(shoot(frame, "swapped").at(at.x, at.y));
  EXPECT_GT(c.z, 2.0f * c.x);
}
