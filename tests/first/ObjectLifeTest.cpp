// A first file to read: one scene, two objects and the engine's whole lifecycle in order.
//
// A crate falls onto a pressure plate. The plate is a trigger volume; when the crate enters it,
// the plate asks for a delayed call that clears it away half a second later. Along the way the
// test shows each step the engine runs for a component:
//
//   creation (awake)      when the scene loads, for every component before any start
//   start                 before the component's first frame
//   frames (update)       once a frame; physics runs in fixed steps of 0.02 s before them
//   a trigger             reported after the physics step it happened in
//   a delayed call        by operation name, after so many seconds of game time
//   destruction           asked for at any time, done at the end of that frame (onDestroy)
//
// The frame order as a whole is written once, above class Engine in platform/scene/Engine.h.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

using namespace platform;

namespace {

// Every callback of interest writes one line here, so the test can check their order.
std::vector<std::string> diary;

/// Components are classes with public fields and no-op callbacks to override. This one writes
/// its object's creation, start and destruction into the diary and counts its frames.
class Diary : public Component {
 public:
  int frames = 0;

  void awake() override { write("awake"); }
  void start() override { write("start"); }
  void update() override { ++frames; }
  void onDestroy() override { write("destroyed"); }

 protected:
  void write(const std::string& what) { diary.push_back(object().name + " " + what); }
};

/// Whatever lands on the plate is cleared away `delaySeconds` later.
class Plate : public Diary {
 public:
  float delaySeconds = 0.5f;
  /// Code holds handles, never pointers: a handle to a destroyed object reads as null.
  ObjectRef load;
  double enteredAt = -1;
  double clearedAt = -1;
  /// Whether `load` still answered right after the destroy call.
  bool loadThereAfterDestroy = false;

  void onTriggerEnter(Collider& other) override {
    write("entered by " + other.object().name);
    load = other.gameObject();
    enteredAt = engine().time().time();
    // A delayed call names a registered operation; it is never cancelled, only dropped when
    // this component is gone by then.
    invoke("Clear", delaySeconds);
  }

  void Clear() {
    write("clears " + load->name);
    clearedAt = engine().time().time();
    engine().destroy(load);
    // Destruction waits for the end of the frame, so every callback of this frame still finds
    // the crate where it was.
    loadThereAfterDestroy = bool(load);
  }
};

/// The scene file's words for the two types: their names, the fields a scene may set and the
/// operations that delayed calls and bindable events may call.
void registerTypes(TypeRegistry& types) {
  registerPhysicsTypes(types);
  types.add<Diary>("Diary").field("frames", &Diary::frames);
  types.add<Plate>("Plate").field("delaySeconds", &Plate::delaySeconds).op("Clear", &Plate::Clear);
}

// A scene file: objects with a name, a position and components with their field values. The
// floor has only a collider; the plate's collider is a trigger; the crate is a falling body.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Plate", "position": [0, 0.25, 0],
    "components": [ { "type": "BoxCollider", "size": [2, 0.5, 2], "isTrigger": true },
                    { "type": "Plate", "delaySeconds": 0.5 } ] },
  { "name": "Crate", "position": [0, 3, 0],
    "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "type": "Rigidbody" },
                    { "type": "Diary" } ] }
] })";

constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST(FirstRead, ACrateFallsOntoAPlateWhichClearsItAwayHalfASecondLater) {
  diary.clear();
  // An engine with no window and no sound: the physics system is the only service this scene
  // needs (the game's own runs add input, audio, UI, animation and rendering the same way).
  Engine engine;
  engine.addSystem<PhysicsSystem>(engine);
  registerTypes(engine.types());

  // Creation: loading runs every component's awake, in scene order, before any start.
  engine.loadSceneText("first.json", kScene, "First");
  EXPECT_EQ(diary, (std::vector<std::string>{"Plate awake", "Crate awake"}));
  Plate& plate = *engine.find("Plate")->getComponent<Plate>();
  ObjectRef crate = engine.find("Crate");

  // Start runs at the first frame, before that frame's update.
  engine.frame(kFrame);
  EXPECT_EQ(diary, (std::vector<std::string>{"Plate awake", "Crate awake", "Plate start", "Crate start"}));
  EXPECT_EQ(plate.frames, 1);
  EXPECT_EQ(crate->getComponent<Diary>()->frames, 1);

  // Frames: time passes only by stepping the loop; the crate falls about 2.25 m into the plate
  // in some 0.7 s of game time.
  while (plate.enteredAt < 0 && engine.time().time() < 2.0) engine.frame(kFrame);
  ASSERT_GE(plate.enteredAt, 0.0) << "the crate never reached the plate";
  EXPECT_NEAR(plate.enteredAt, 0.68, 0.1);
  EXPECT_EQ(diary.back(), "Plate entered by Crate");
  EXPECT_EQ(plate.load, crate);

  // The delayed call runs in the first frame that reaches its time, and not before.
  const double due = plate.enteredAt + plate.delaySeconds;
  while (engine.time().time() < due - kFrame) {
    engine.frame(kFrame);
    ASSERT_LT(plate.clearedAt, 0.0) << "cleared early, at " << engine.time().time();
  }
  while (plate.clearedAt < 0 && engine.time().time() < due + 1.0) engine.frame(kFrame);
  EXPECT_NEAR(plate.clearedAt, due, kFrame + 1e-9);

  // Destruction: asked for in the delayed call, done at the end of that same frame, where the
  // crate's onDestroy ran; its handle now reads as null, the plate's too.
  EXPECT_TRUE(plate.loadThereAfterDestroy);
  EXPECT_EQ(diary, (std::vector<std::string>{"Plate awake", "Crate awake", "Plate start", "Crate start",
                                             "Plate entered by Crate", "Plate clears Crate", "Crate destroyed"}));
  EXPECT_FALSE(crate);
  EXPECT_FALSE(plate.load);
  EXPECT_TRUE(engine.find("Plate")) << "the plate stays";

  // The frames go on without the crate, and nothing more is written.
  const size_t lines = diary.size();
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  EXPECT_EQ(diary.size(), lines);
}
