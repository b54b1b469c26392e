// The component side of rendering, without GL: what a scene's components hand to the renderer,
// the materials section of scene files, the scene's render settings and the demo fly camera.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraTypes.h"
#include "platform/input/Input.h"
#include "platform/render/DemoRoom.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Engine.h"

using namespace platform;

namespace {

// An engine with cameras, render components and input but no window. Tests load a scene text and
// inspect the data that would go to the renderer.
struct RenderScene : ::testing::Test {
  Engine engine;
  // Declared after engine because its initialiser uses it; members are built in declaration order.
  Input& input = engine.addSystem<Input>();

  RenderScene() {
    registerCameraTypes(engine.types());
    registerRenderTypes(engine.types());
    addRenderSections(engine);
    addBuiltinMaterials(engine.assets());
    input.setScreenSize({1280, 720});
  }
  // Reads the scene afresh on each call, so a test can change a component and call it again to see
  // the effect without running an engine frame. It expects a camera; the test without one calls
  // buildFrame itself.
  RenderFrame frame() {
    RenderFrame f;
    EXPECT_TRUE(RenderSystem::buildFrame(engine, {640, 360}, f));
    return f;
  }
  int itemsWith(const RenderFrame& f, const std::string& material) {
    int n = 0;
    // Adds 1 for a match and 0 otherwise. The null check comes first, so an item without a
    // material is passed over.
    for (const DrawItem& item : f.items) n += item.material && item.material->name == material;
    return n;
  }
};

// Returns the message of a refused scene. An accepted scene gives a text that holds none of the
// expected words, so the caller's checks fail and show it. Exceptions of other kinds pass through
// and fail the test.
std::string refusal(Engine& engine, const std::string& text) {
  try {
    engine.loadSceneText("bad.json", text, "Bad");
  } catch (const SceneError& e) {
    return e.what();
  }
  return "(accepted)";
}

}  // namespace

TEST_F(RenderScene, FrameHoldsWhatTheSceneShows) {
  engine.loadSceneText("demo.json", DemoRoom::sceneText(5), "Demo");
  RenderFrame f = frame();
  // The room itself has 11 drawn items, and the 5 crates asked for come on top.
  EXPECT_EQ(f.items.size(), 11u + 5u);
  EXPECT_EQ(itemsWith(f, "Crate"), 5);
  EXPECT_TRUE(f.fog.enabled);
  EXPECT_FLOAT_EQ(f.fog.density, 0.05f);
  EXPECT_EQ(f.fog.mode, FogMode::ExponentialSquared);
  EXPECT_FLOAT_EQ(f.ambient.y, 0.3f);
  EXPECT_EQ(Vec3(f.clearColor), DemoRoom::kFogColor);
  EXPECT_FLOAT_EQ(f.camera.fieldOfViewDegrees, 60);
  EXPECT_EQ(f.camera.viewportPixels, glm::vec2(640, 360));
  ASSERT_TRUE(f.light);
  const Vec3 sunForward = engine.find("Sun")->transform().forward();
  // The dot product of two unit vectors is 1 when they point the same way. The light's direction
  // is normalised first, as its length is not part of what is checked.
  EXPECT_NEAR(glm::dot(glm::normalize(f.light->direction), sunForward), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(glm::normalize(f.light->direction), glm::normalize(Vec3(0.4f, -1, 0.6f))), 1.0f, 1e-3f);

  // The floor does not cast; its world matrix carries the object's scale.
  for (const DrawItem& item : f.items)
    if (item.mesh == PrimitiveShape::Plane) {
      EXPECT_FALSE(item.castShadows);
      // Column 0, row 0 is the x scale here. A factor of 2 on the 10-unit plane makes a floor 20
      // units wide.
      EXPECT_FLOAT_EQ(item.world[0][0], 2.0f);
    }

  auto box = engine.find("Room/Red Box")->getComponent<MeshRenderer>();
  box->setEnabled(false);
  engine.find("Crates")->setActive(false);
  engine.find("Sun")->getComponent<Light>()->setEnabled(false);
  f = frame();
  // Of the 16 items, the 5 crates and the red box are gone.
  EXPECT_EQ(f.items.size(), 10u) << "no disabled renderer, nothing under an inactive object";
  EXPECT_FALSE(f.light);

  box->setEnabled(true);
  // Shares the pillar's material. The box then counts as Teal beside the two items that already
  // were, which gives 3.
  box->material = engine.find("Room/Pillar")->getComponent<MeshRenderer>()->material;
  f = frame();
  EXPECT_EQ(itemsWith(f, "Red"), 0) << "a swapped material is drawn at once";
  EXPECT_EQ(itemsWith(f, "Teal"), 3);
  box->material = nullptr;
  // The box is enabled again but has no material, so of the room's 11 items 10 remain.
  EXPECT_EQ(frame().items.size(), 10u) << "no material, nothing drawn";
}

TEST_F(RenderScene, NoCameraMeansNothingToDraw) {
  engine.loadSceneText("bare.json", R"({ "objects": [ { "name": "Box", "components": [
      { "type": "MeshRenderer", "material": "Default" } ] } ] })", "Bare");
  RenderFrame f;
  // The return value tells the caller that there is no view to draw, and the list stays empty
  // although the scene has a box.
  EXPECT_FALSE(RenderSystem::buildFrame(engine, {640, 360}, f));
  EXPECT_TRUE(f.items.empty());
}

TEST_F(RenderScene, MaterialsSectionIsReadWithDefaults) {
  engine.loadSceneText("m.json", R"({ "materials": {
      "Plain": {},
      "Glass": { "color": [0.8, 0.9, 1, 0.4] },
      "Tiles": { "color": [1, 1, 1], "checker": { "color": [0, 0, 0], "tiles": 8 }, "emission": [0, 2, 0] } },
    "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "material": "Tiles" } ] },
                 { "name": "B", "components": [ { "type": "MeshRenderer", "material": "Glass", "castShadows": false } ] } ] })",
                         "M");
  // Materials are defined in the same file as the objects that name them, so they have to be
  // available by the time the components are read.
  auto a = engine.find("A")->getComponent<MeshRenderer>();
  EXPECT_EQ(a->mesh, PrimitiveShape::Sphere);
  ASSERT_TRUE(a->material);
  EXPECT_EQ(a->material->texture, MaterialTexture::Checker);
  EXPECT_FLOAT_EQ(a->material->checkerTiles, 8);
  EXPECT_EQ(a->material->checkerColor, glm::vec4(0, 0, 0, 1)) << "alpha defaults to opaque";
  EXPECT_EQ(a->material->emission, glm::vec3(0, 2, 0)) << "emission may exceed 1";
  auto b = engine.find("B")->getComponent<MeshRenderer>();
  EXPECT_EQ(b->mesh, PrimitiveShape::Cube) << "the default mesh";
  // An alpha of 0.4 in the colour is enough to make it see-through; the file sets no separate
  // flag.
  EXPECT_TRUE(b->material->transparent());
  EXPECT_FALSE(b->castShadows);
  // No object uses this one, yet it can be found by name: the section is loaded whole, not on
  // demand.
  auto plain = engine.assets().find<Material>("Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->color, glm::vec4(1));
  EXPECT_EQ(plain->texture, MaterialTexture::None);
}

TEST_F(RenderScene, BadMaterialsAndRenderFieldsAreRefusedWithTheirPlace) {
  // One scene that must be refused, with the pieces of text its message has to contain. The label
  // appears only in failure output.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> mentions;
  };
  // Wraps a JSON value as the material "Bad" of a scene with no objects, so nothing else can cause
  // the refusal.
  auto material = [](const std::string& body) {
    return R"({ "materials": { "Bad": )" + body + R"( }, "objects": [] })";
  };
  // Puts the fields on a renderer two levels deep, so the message has to give the whole path,
  // Room/Box, and not just the object's name.
  auto renderer = [](const std::string& fields) {
    return R"({ "objects": [ { "name": "Room", "children": [ { "name": "Box", "components": [ { "type": "MeshRenderer", )" +
           fields + R"( } ] } ] } ] })";
  };
  // Where a name is unknown, the message must also quote it; for meshes and fog modes it must list
  // valid choices too.
  const Case cases[] = {
      {"section not an object", R"({ "materials": [], "objects": [] })", {"bad.json", "materials"}},
      {"material not an object", material("3"), {"bad.json", "material 'Bad'"}},
      {"short colour", material(R"({ "color": [1, 0] })"), {"material 'Bad'", "color"}},
      {"colour above 1", material(R"({ "color": [1, 0, 2] })"), {"color", "0..1"}},
      {"colour not numbers", material(R"({ "color": ["red", 0, 0] })"), {"color", "numbers"}},
      {"negative emission", material(R"({ "emission": [0, -1, 0] })"), {"emission"}},
      {"unknown key", material(R"({ "colour": [1, 1, 1] })"), {"unknown key 'colour'"}},
      {"checker without tiles above 0", material(R"({ "checker": { "tiles": 0 } })"), {"checker.tiles"}},
      {"checker unknown key", material(R"({ "checker": { "size": 2 } })"), {"checker", "'size'"}},
      {"unknown material", renderer(R"("material": "Nowhere")"), {"Room/Box", "MeshRenderer.material", "Nowhere"}},
      {"unknown mesh", renderer(R"("mesh": "Torus")"), {"Room/Box", "MeshRenderer.mesh", "Torus", "Cube, Sphere"}},
      {"mesh not a string", renderer(R"("mesh": 4)"), {"MeshRenderer.mesh"}},
      {"unknown fog mode", R"({ "objects": [ { "name": "L", "components": [ { "type": "RenderSettings", "fogMode": "Thick" } ] } ] })",
       {"'L'", "RenderSettings.fogMode", "Thick", "ExponentialSquared"}},
  };
  for (const Case& c : cases) {
    // All cases share one engine, so a refused file must not disturb the loading of the next.
    const std::string message = refusal(engine, c.text);
    for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
    // Matters for the renderer cases, whose text does hold a Room: the error lies in its
    // grandchild, and still the parent must not appear.
    EXPECT_FALSE(engine.find("Room")) << c.what << ": nothing of a refused file starts";
  }
}

TEST_F(RenderScene, SettingsAreTheScenesOrMadeOnce) {
  engine.loadSceneText("s.json", R"({ "objects": [ { "name": "Lighting", "active": false, "components": [
      { "type": "RenderSettings", "fog": true, "fogMode": "Linear", "fogStartDistance": 2, "fogEndDistance": 9,
        "fogColor": [1, 0, 0, 1], "ambientLight": [0.5, 0.5, 0.5, 1] } ] } ] })", "S");
  // Returns the component from the scene file here, even though its object is inactive.
  RenderSettings& s = RenderSettings::of(engine);
  EXPECT_EQ(s.gameObject(), engine.find("Lighting")) << "an inactive holder still sets the scene";
  const FogSettings fog = s.fogSettings();
  EXPECT_TRUE(fog.enabled);
  EXPECT_EQ(fog.mode, FogMode::Linear);
  EXPECT_FLOAT_EQ(fog.startDistance, 2);
  EXPECT_FLOAT_EQ(fog.endDistance, 9);
  EXPECT_EQ(fog.color, Vec3(1, 0, 0));

  // Loading another scene takes the earlier settings away, so the reference s must not be used
  // from here on.
  engine.loadSceneText("empty.json", R"({ "objects": [] })", "Empty");
  // The lookup by find reports null and creates nothing, whereas of makes the settings when there
  // are none.
  EXPECT_EQ(RenderSettings::find(engine), nullptr);
  RenderSettings& made = RenderSettings::of(engine);
  EXPECT_FALSE(made.fog);
  made.fog = true;
  // Compares addresses: a second call has to return the object made before, or the fog switched on
  // above would be lost.
  EXPECT_EQ(&RenderSettings::of(engine), &made) << "the switch lands in the same place each time";
  EXPECT_TRUE(RenderSettings::find(engine)->fog);
}

TEST_F(RenderScene, DemoFlyCameraFliesAndSwitchesFog) {
  engine.loadSceneText("demo.json", DemoRoom::sceneText(), "Demo");
  ObjectRef cam = engine.find("Main Camera");
  const Vec3 start = cam->transform().position();
  const Vec3 forward = cam->transform().forward();
  // Runs one frame before any key is posted, so the movement measured below covers exactly the two
  // frames that follow.
  engine.frame(0.1, 0);  // start steps

  // One event is enough: the key counts as held through both frames until keyUp is posted.
  input.post(InputEvent::keyDown(Key::W));
  engine.frame(0.1, 0);
  engine.frame(0.1, 0);
  const Vec3 moved = cam->transform().position() - start;
  // Two frames of 0.1 s at speed 4 give 0.8 units.
  EXPECT_NEAR(glm::length(moved), 2 * 0.1f * 4.0f, 1e-4f) << "speed 4 for 0.2 s";
  EXPECT_NEAR(glm::dot(glm::normalize(moved), forward), 1.0f, 1e-4f) << "along the view, pitch kept";
  input.post(InputEvent::keyUp(Key::W));

  ASSERT_TRUE(RenderSettings::of(engine).fog);
  // The switch reacts to the press, not to the key being down. Fog goes off in the first frame and
  // stays off in the second, while F is still held.
  input.post(InputEvent::keyDown(Key::F));
  engine.frame(0.1, 0);
  EXPECT_FALSE(RenderSettings::of(engine).fog);
  engine.frame(0.1, 0);
  EXPECT_FALSE(RenderSettings::of(engine).fog) << "a held key switches once";
  input.post(InputEvent::keyUp(Key::F));
  // Release and press are posted ahead of a single frame and must still count as a new press,
  // which turns the fog back on.
  input.post(InputEvent::keyDown(Key::F));
  engine.frame(0.1, 0);
  EXPECT_TRUE(RenderSettings::of(engine).fog);
}

TEST_F(RenderScene, ShippedDemoSceneIsTheDemoRoom) {
  // The app opens assets/scenes/demo.json; the tests and the benchmark build the room from
  // DemoRoom. Both must show the same, or the tests check another room than the one shown.
  // The shipped scene also has a screen canvas, which the 3D frame does not hold.
  registerUiTypes(engine.types());
  engine.loadSceneList();
  engine.loadSceneNow("Demo");
  const RenderFrame shipped = frame();
  // A second engine, set up as the fixture does its own, so the two frames can differ only through
  // the scene text they were loaded from. It goes without the UI types, as the generated room has
  // no canvas.
  Engine generated;
  generated.addSystem<Input>().setScreenSize({1280, 720});
  registerCameraTypes(generated.types());
  registerRenderTypes(generated.types());
  addRenderSections(generated);
  addBuiltinMaterials(generated.assets());
  generated.loadSceneText("demo-room.json", DemoRoom::sceneText(), "Demo");
  RenderFrame built;
  // The viewport is the one frame() uses, so the cameras can be compared.
  ASSERT_TRUE(RenderSystem::buildFrame(generated, {640, 360}, built));

  // A fatal check, because the loop reads both lists by the same index. Items are compared pair by
  // pair, so the order of objects in the two scenes has to agree as well.
  ASSERT_EQ(shipped.items.size(), built.items.size());
  for (size_t i = 0; i < built.items.size(); ++i) {
    EXPECT_EQ(shipped.items[i].mesh, built.items[i].mesh) << i;
    EXPECT_EQ(shipped.items[i].material->name, built.items[i].material->name) << i;
    EXPECT_EQ(shipped.items[i].material->color, built.items[i].material->color) << i;
    // Matrices are indexed column first. The small tolerance allows for rotations and positions
    // rounded when written as text.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(shipped.items[i].world[c][r], built.items[i].world[c][r], 1e-5f) << i;
  }
  EXPECT_EQ(shipped.fog.enabled, built.fog.enabled);
  EXPECT_EQ(shipped.fog.density, built.fog.density);
  EXPECT_EQ(shipped.clearColor, built.clearColor);
  // Fatal, since both lights are dereferenced next.
  ASSERT_TRUE(shipped.light && built.light);
  EXPECT_NEAR(glm::distance(shipped.light->direction, built.light->direction), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(shipped.camera.position, built.camera.position), 0.0f, 1e-5f);
}
