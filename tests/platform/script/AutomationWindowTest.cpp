// Automation in the game window, through SDL's offscreen video driver (GL with no display):
// screenshots from the renderer, replays paced in the window, sessions recorded there.

#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "support/OffscreenWindow.h"

#include <fstream>
#include <functional>

#include "ScriptFixture.h"
#include "platform/render/Window.h"
#include "platform/script/Automation.h"

using namespace platform;
using script_testing::TempFolder;

namespace {

// Also written out as text in the recorded session test, which looks for "window 320 180"; change
// the two together.
constexpr glm::ivec2 kSize{320, 180};

// Joins the window of the base suite with a temporary folder for scripts, pictures and sessions,
// and keeps the log from echoing while a test runs.
class AutomationWindow : public testing_support::OffscreenWindowSuite<kSize.x, kSize.y> {
 protected:
  void SetUp() override {
    OffscreenWindowSuite::SetUp();
    // A skip or fatal failure inside the base SetUp returns only from that function, so it has to
    // be asked for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    setLogEcho(false);
  }
  void TearDown() override { setLogEcho(true); }

  /// An engine drawing into the window, on the probe scenes.
  std::unique_ptr<Engine> windowedEngine() {
    auto engine = std::make_unique<Engine>(script_testing::Game::config(5489, folder.path() / "data"));
    // Hands over a plain pointer: window_ keeps ownership, so the engine must be gone before the
    // window is.
    installPlatform(*engine, {.window = window_.get()});
    script_probes::registerProbeTypes(engine->types());
    return engine;
  }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::path file = folder.path() / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(file) << text;
    return file;
  }

  TempFolder folder;
};

std::vector<Vec3> positions(Engine& engine) {
  std::vector<Vec3> out;
  // Walks depth first, each parent before its children, so two engines with the same object tree
  // give lists that match entry by entry. It is a std::function because the lambda has to call
  // itself.
  std::function<void(Object&)> visit = [&](Object& o) {
    out.push_back(o.transform().position());
    for (int i = 0; i < o.transform().childCount(); ++i) visit(*o.transform().child(i));
  };
  for (ObjectRef r : engine.roots()) visit(*r);
  return out;
}

}  // namespace

TEST_F(AutomationWindow, ScreenshotWritesThePictureOfTheNextFrame) {
  auto engine = windowedEngine();
  const auto shot = folder.path() / "shot.png";
  AutomationOptions options;
  options.headless = false;
  options.startScene = "Panel";
  // The last "frames 1" matters: the picture is of the frame that follows the request, so the
  // script has to run one more.
  options.script = write("shot.script", "frames 2\nscreenshot " + ScriptParser::quote(shot.string()) + "\nframes 1\n").string();
  EXPECT_EQ(runAutomationInWindow(*engine, *window_, options), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
  // Only the size is compared, and w and h are plain ints, so the pixels can go at once.
  stbi_image_free(pixels);
  EXPECT_EQ(glm::ivec2(w, h), window_->drawableSize());

  // Headless there is nothing to take a picture of.
  Engine headless(script_testing::Game::config(5489));
  installPlatform(headless);
  script_probes::registerProbeTypes(headless.types());
  options.headless = true;
  // The same script now ends with 2, a different code from the 1 of a window closed early.
  EXPECT_EQ(runAutomation(headless, options), 2);
}

TEST_F(AutomationWindow, AReplayInTheWindowEndsAsTheHeadlessRecording) {
  const auto session = folder.path() / "court.txt";
  // Filled inside the block and compared after it. The recording engine ends with the block, so
  // only the session file and these positions carry over to the replay.
  std::vector<Vec3> recorded;
  {
    Engine engine(script_testing::Game::config(5489, folder.path() / "recorded"));
    installPlatform(engine);
    script_probes::registerProbeTypes(engine.types());
    AutomationOptions options;
    options.startScene = "Court";
    options.script = write("push.script", "axis Vertical 1\naxis Horizontal 0.3\nwait 0.4\naxis Vertical 0\n"
                                          "key tap space\nwait 0.2\n").string();
    options.record = session.string();
    ASSERT_EQ(runAutomation(engine, options), 0);
    recorded = positions(engine);
  }
  auto engine = windowedEngine();
  AutomationOptions options;
  options.headless = false;
  // Neither scene nor script is named here, so Court and its input have to come from the session
  // file.
  options.replay = session.string();
  EXPECT_EQ(runAutomationInWindow(*engine, *window_, options), 0);
  // The positions are compared exactly, with no tolerance, so the smallest drift between the two
  // runs fails.
  EXPECT_EQ(positions(*engine), recorded) << "the recorded frame durations make the same game";
}

TEST_F(AutomationWindow, ASessionRecordedInTheWindowReplaysHeadless) {
  const auto session = folder.path() / "played.txt";
  {
    auto engine = windowedEngine();
    AutomationOptions options;
    options.headless = false;
    options.startScene = "Court";
    options.script = write("walk.script", "axis Vertical 1\nwait 0.3\ntap 0.5 0.5\naxis Vertical 0\nwait 0.1\n").string();
    options.record = session.string();
    ASSERT_EQ(runAutomationInWindow(*engine, *window_, options), 0);
  }
  std::ifstream in(session);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("window 320 180\n"), std::string::npos) << "the window's own size, not the headless one";
  EXPECT_NE(text.find("step "), std::string::npos);

  Engine engine(script_testing::Game::config(5489, folder.path() / "replayed"));
  installPlatform(engine);
  script_probes::registerProbeTypes(engine.types());
  AutomationOptions options;
  options.replay = session.string();
  EXPECT_EQ(runAutomation(engine, options), 0);
}

TEST_F(AutomationWindow, ClosingTheWindowFailsAScriptThatHasNotEnded) {
  auto engine = windowedEngine();
  AutomationOptions options;
  options.headless = false;
  // A wait far longer than the test needs, so the script cannot have ended by itself when the quit
  // event is read.
  options.script = write("long.script", "wait 60\n").string();
  // Closed before the first frame: the script never reached a line.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL copies the event into its queue, where it waits until the window's loop reads it.
  SDL_PushEvent(&quit);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runAutomationInWindow(*engine, *window_, options), 1);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("long.script: the window was closed before the script ended"), std::string::npos) << printed;
}
