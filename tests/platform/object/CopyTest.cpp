/*
 * Checks that copying a template yields a working, independent tree. The scene text holds a Room
 * and an inactive Body template whose Linker refers both into its own tree and out to Room. Copies
 * are made from outside a frame and from within a component's update, and the journal of lifecycle
 * steps shows when each part of the copy ran.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Linker;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

const char* kWithTemplate = R"({
  "objects": [ { "name": "Room", "components": [ { "type": "Recorder" } ] } ],
  "templates": [ { "name": "Body", "layer": 22, "components": [
      { "type": "Linker", "target": "@Body/Hips", "recorder": "@Body/Hips", "targets": ["@Body", "Room"],
        "count": 7, "onFire": [ { "target": "@Body/Hips", "component": "Recorder", "operation": "Ping" } ] } ],
    "children": [ { "name": "Hips", "position": [0, 1, 0], "components": [ { "type": "Recorder" } ] } ] } ]
})";

/// Copies the template in its first update and moves the copy in the same callback.
class Spawner : public Component {
 public:
  ObjectRef made;
  int startedMadeBeforeUpdate = -1;
  void update() override {
    // The handle doubles as a flag: once it is set, later frames make no more copies.
    if (made) return;
    made = engine().instantiate(engine().find("@Body"), {5, 0, 0}, Quat(1, 0, 0, 0));
    made->transform().setPosition({6, 0, 0});
    // Replaces the 7 from the template, so a 9 read after the frame shows that the copy's
    // component was usable within the callback.
    made->getComponent<Linker>()->count = 9;
  }
};

}  // namespace

TEST(Copies, ReferencesInsideTheTreePointIntoTheCopy) {
  TestEngine t;
  t.load(kWithTemplate);
  EXPECT_EQ(t.take(), (Journal{"Room.awake", "Room.enable"})) << "templates never run";
  ObjectRef copy = t.engine.instantiate(t.engine.find("@Body"), {1, 2, 3}, Quat(1, 0, 0, 0));
  EXPECT_EQ(t.take(), (Journal{"Hips.awake", "Hips.enable"})) << "creation steps run at once";

  auto linker = copy->getComponent<Linker>();
  // Looked up through the copy, since a search by "@Body/Hips" leads to the template's own child.
  ObjectRef hips = copy->transform().find("Hips");
  ASSERT_TRUE(hips);
  EXPECT_EQ(linker->target, hips);
  EXPECT_NE(linker->target, t.engine.find("@Body/Hips"));
  EXPECT_EQ(linker->recorder, hips->getComponent<Recorder>());
  ASSERT_EQ(linker->targets.size(), 2u);
  EXPECT_EQ(linker->targets[0], copy);
  EXPECT_EQ(linker->targets[1], t.engine.find("Room")) << "references outside the tree are kept";
  EXPECT_EQ(linker->count, 7);
  EXPECT_EQ(copy->layer(), 22);
  // The copy stands at height 2 and Hips sits 1 above it, so 3 in the world.
  EXPECT_FLOAT_EQ(hips->transform().position().y, 3.0f);

  linker->Fire();
  EXPECT_EQ(t.take(), (Journal{"Hips.Ping"})) << "bound events are remapped too";
  EXPECT_FALSE(t.engine.find("@Body")->activeInHierarchy());
}

TEST(Copies, ACopyMadeInsideACallbackIsUsableAtOnce) {
  TestEngine t;
  t.load(kWithTemplate);
  // The type must be registered before a component of it is added.
  t.engine.types().add<Spawner>("Spawner");
  auto spawner = t.engine.createObject("S")->addComponent<Spawner>();
  t.frames(1);
  ASSERT_TRUE(spawner->made);
  EXPECT_EQ(spawner->made->getComponent<Linker>()->count, 9);
  EXPECT_FLOAT_EQ(spawner->made->transform().position().x, 6.0f);
  Journal j = t.take();
  EXPECT_NE(std::find(j.begin(), j.end(), "Hips.awake"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "Hips.start"), j.end()) << "start waits for the next frame";
  t.frames(1);
  j = t.take();
  auto start = std::find(j.begin(), j.end(), "Hips.start");
  ASSERT_NE(start, j.end());
  // Within the second frame the copy's start must still come before its first update.
  EXPECT_LT(start - j.begin(), std::find(j.begin(), j.end(), "Hips.update") - j.begin());
}
