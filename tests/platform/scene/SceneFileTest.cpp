/*
 * Loads small JSON scenes into an engine and checks what they turn into: field values, references
 * between objects, listeners, errors, and the handover from one scene to the next. Recorder
 * components write their lifecycle calls to a journal. Calling take() returns the journal and
 * empties it, so an expectation covers only what happened since the previous take(). Loading alone
 * gives awake and enable; start and update need a frame, which is why many tests call frames(1)
 * before looking.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Linker;
using testing_support::Recorder;
using testing_support::TestEngine;

TEST(SceneFile, FieldsOfEveryKindAreRead) {
  TestEngine t;
  // References are written as paths from a root object, such as "Room/Door" for a child of Room.
  // Hub also carries a value for each plain kind of Linker field, and a component's enabled state
  // sits beside its own fields.
  t.load(R"({ "objects": [
    { "name": "Room", "tag": "Finish", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": [2, 2, 2], "children": [ { "name": "Door", "components": [ { "type": "Recorder" } ] } ] },
    { "name": "Hub", "components": [ { "type": "Linker", "target": "Room", "recorder": "Room/Door",
      "targets": ["Room", "Room/Door"], "count": 3, "speed": 2, "flag": true, "text": "hi",
      "point": [1, 2, 3], "enabled": false } ] } ] })");
  ObjectRef room = t.engine.find("Room");
  EXPECT_EQ(room->tag, "Finish");
  EXPECT_EQ(room->layer(), 5);
  EXPECT_FLOAT_EQ(room->transform().position().z, 3.0f);
  EXPECT_NEAR(room->transform().eulerAngles().y, 90.0f, 1e-3f);
  auto hub = t.engine.find("Hub")->getComponent<Linker>();
  EXPECT_EQ(hub->target, room);
  // The path names an object, but the field is a component reference, so it ends up holding the
  // Recorder found on that object.
  EXPECT_EQ(hub->recorder, t.engine.find("Room/Door")->getComponent<Recorder>());
  EXPECT_EQ(hub->targets.size(), 2u);
  EXPECT_EQ(hub->count, 3);
  EXPECT_FLOAT_EQ(hub->speed, 2.0f) << "a whole number is a fine float";
  EXPECT_TRUE(hub->flag);
  EXPECT_EQ(hub->text, "hi");
  EXPECT_EQ(hub->point, Vec3(1, 2, 3));
  EXPECT_FALSE(hub->enabled());
}

// Objects nested `depth` deep through their children, each named "n".
std::string nestedObjects(int depth) {
  std::string text = R"({ "objects": [ )";
  // Each round opens an object and its children list, and the second loop closes both, so the
  // innermost object has an empty list. The text is built without recursion, whatever the depth.
  for (int i = 0; i < depth; ++i) text += R"({ "name": "n", "children": [ )";
  for (int i = 0; i < depth; ++i) text += "] }";
  return text + "] }";
}

// Each text is loaded over a scene called Old that is already in place. The load must throw a
// SceneError containing every listed mention, and Old must come through untouched, so a file has
// to be refused before any of its objects wakes.
TEST(SceneFile, RefusedFilesNameTheFileObjectAndFieldAndStartNothing) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> mentions;
  };
  // Beyond even a double, whose largest value has 309 digits. The expected message quotes the
  // start of the number.
  const std::string digits400(400, '9');
  // The numeric cases pass different limits: 1e400 is above a double's 1.8e308, 1e39 fits a double
  // but not a float's 3.4e38, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit
  // integer. Messages give an object's path from its root, 'A/B' for a child, and put @ before a
  // template's name. List items count from 0, so the bad second entry "Z" is item 1.
  const Case cases[] = {
      {"number beyond double range", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "speed": 1e400 } ] } ] })",
       {"Bad.json", "'A'", "Linker.speed", "number out of range: 1e400"}},
      {"400-digit integer", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [
          { "type": "Recorder" }, { "type": "Linker", "count": )" + digits400 + " } ] } ] } ] }",
       {"'A/B'", "Linker.count", "number out of range: 9999"}},
      {"float beyond float range", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "speed": 1e39 } ] } ] })",
       {"'A'", "Linker.speed", "out of range"}},
      {"integer beyond 64 bits", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "count": 18446744073709551615 } ] } ] })",
       {"Linker.count", "out of range"}},
      {"position beyond float range", R"({ "objects": [ { "name": "A", "position": [0, -1e39, 0] } ] })",
       {"'A'", "'position'", "out of range"}},
      {"listener argument beyond float range", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker",
          "onFire": [ { "target": "A", "component": "Linker", "operation": "SetSpeed", "argument": 1e39 } ] } ] } ] })",
       {"Linker.onFire", "out of range"}},
      {"template number beyond double range", R"({ "objects": [], "templates": [ { "name": "T", "scale": [1, 1, -1e999] } ] })",
       {"'@T'", "'scale'", "out of range"}},
      {"children nested 10,000 deep", nestedObjects(10000), {"Bad.json", "object 'n/n/n/n", "nested deeper than"}},
      {"bad JSON inside an object", R"({ "objects": [ { "name": "A", "tag": tru } ] })", {"'A'", "'tag'", "not valid JSON"}},
      {"bad JSON", R"({ "objects": [ )", {"Bad.json", "not valid JSON"}},
      {"unknown type", R"({ "objects": [ { "name": "A", "children": [ { "name": "B",
          "components": [ { "type": "Nope" } ] } ] } ] })", {"Bad.json", "'A/B'", "unknown component type 'Nope'"}},
      {"unknown field", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "cont": 1 } ] } ] })",
       {"'A'", "Linker.cont", "unknown field"}},
      {"mistyped field", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "count": "3" } ] } ] })",
       {"'A'", "Linker.count", "whole number"}},
      {"float for an int", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "count": 2.5 } ] } ] })",
       {"Linker.count", "whole number"}},
      {"broken path", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "target": "Room/X" } ] } ] })",
       {"'A'", "Linker.target", "'Room/X' resolves to nothing"}},
      {"object without the component", R"({ "objects": [ { "name": "A", "components": [
          { "type": "Linker", "recorder": "A" } ] } ] })", {"Linker.recorder", "no component"}},
      {"bad list item", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "targets": ["A", "Z"] } ] } ] })",
       {"Linker.targets", "item 1", "'Z'"}},
      {"layer out of range", R"({ "objects": [ { "name": "A", "layer": 32 } ] })", {"'A'", "'layer'", "0..31"}},
      {"unknown object key", R"({ "objects": [ { "name": "A", "colour": 1 } ] })", {"'A'", "'colour'"}},
      {"nameless object", R"({ "objects": [ { "tag": "x" } ] })", {"string name"}},
      {"bad listener", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker",
          "onFire": [ { "target": "A", "component": "Linker", "operation": "Nope" } ] } ] } ] })",
       {"Linker.onFire", "no operation Nope"}},
      {"listener argument of the wrong kind", R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker",
          "onFire": [ { "target": "A", "component": "Linker", "operation": "SetCount", "argument": "x" } ] } ] } ] })",
       {"Linker.onFire", "does not fit SetCount"}},
      {"unknown section", R"({ "objects": [], "sounds": {} })", {"unknown section 'sounds'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    t.load(R"({ "objects": [ { "name": "Old", "components": [ { "type": "Recorder" } ] } ] })", "Old");
    // Drops the entries of Old's own loading, so whatever the journal holds later was caused by
    // the refused load.
    t.take();
    try {
      t.engine.loadSceneText("Bad.json", c.text, "Bad");
      // Reached only when nothing was thrown. It records a failure without leaving the test, so
      // the checks below still run for this case.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      for (const auto& m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
      // Long input must not be quoted whole: at two characters a level, the path of an object
      // 10,000 deep would alone take about 20,000.
      EXPECT_LT(std::string(e.what()).size(), 1000u) << e.what();
    }
    EXPECT_TRUE(t.take().empty()) << "nothing of the refused file ran, nothing of the old one stopped";
    EXPECT_EQ(t.engine.sceneName(), "Old");
    EXPECT_TRUE(t.engine.find("Old"));
    EXPECT_FALSE(t.engine.find("A"));
  }
}

TEST(SceneFile, LoadingReplacesTheSceneButSurvivorsStay) {
  TestEngine t;
  t.load(R"({ "objects": [ { "name": "Keep", "components": [ { "type": "Recorder" } ] },
                           { "name": "Drop", "components": [ { "type": "Recorder" } ] } ] })", "First");
  t.engine.dontDestroyOnLoad(t.engine.find("Keep"));
  // Lets Keep and Drop start now, so that Keep has no start left to run and the last journal of
  // the test shows only its update.
  t.frames(1);
  t.take();
  int calls = 0;
  // Set after the first load, so the count covers the second one alone.
  t.engine.beforeSceneLoad = [&] { ++calls; };
  t.load(R"({ "objects": [ { "name": "New", "components": [ { "type": "Recorder" } ] } ] })", "Second");
  // The old scene's object is taken down before the new one wakes. Keep has no entry at all: a
  // survivor is neither disabled nor woken again.
  EXPECT_EQ(t.take(), (Journal{"Drop.disable", "Drop.destroy", "New.awake", "New.enable"}));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.engine.find("Keep"));
  EXPECT_FALSE(t.engine.find("Drop"));
  EXPECT_EQ(t.engine.sceneName(), "Second");
  EXPECT_NEAR(t.engine.time().timeSinceLevelLoad(), 0.0, 1e-9);
  t.frames(1);
  // Starts come before updates within the frame, and the survivor is updated ahead of the
  // newcomer.
  EXPECT_EQ(t.take(), (Journal{"New.start", "Keep.update", "New.update"}));
}

TEST(SceneFile, ALoadAtOnceFinishesTheDestructionAskedForBeforeIt) {
  TestEngine t;
  t.load(R"({ "objects": [ { "name": "Old", "components": [ { "type": "Recorder" } ] } ] })", "First");
  t.engine.dontDestroyOnLoad(t.engine.find("Old"));
  // No frame runs between this call and the load, so the destruction is still pending when the
  // second scene arrives. Old is also marked to survive loads, and the destruction has to win over
  // that.
  t.engine.destroy(t.engine.find("Old"));
  t.take();
  t.load(R"({ "objects": [ { "name": "New", "components": [ { "type": "Recorder" } ] } ] })", "Second");
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"Old.disable", "Old.destroy", "New.awake", "New.enable", "New.start", "New.update"}))
      << "a destroyed survivor never starts in the scene that replaced its own";
  EXPECT_FALSE(t.engine.find("Old"));
}

TEST(SceneFile, ADeferredLoadHappensAtTheEndOfTheFrame) {
  TestEngine t;
  t.load(R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" } ] } ] })", "Demo");
  // An unknown name does not throw here. The failure shows only after a frame, as a log line, and
  // the current scene stays.
  t.engine.loadScene("Missing");
  t.frames(1);
  EXPECT_TRUE(logContains("no scene named 'Missing'")) << "a failed load is logged and the game goes on";
  EXPECT_TRUE(t.engine.find("A"));
  // A scene index, unlike a name, is checked in the call itself, so a bad one throws at once.
  EXPECT_THROW(t.engine.loadScene(3), std::out_of_range);
}

TEST(BoundEvents, ListenersRunInOrderWithTheirArguments) {
  TestEngine t;
  t.load(R"({ "objects": [
    { "name": "R", "components": [ { "type": "Recorder" } ] },
    { "name": "L", "components": [ { "type": "Linker", "onFire": [
        { "target": "R", "component": "Recorder", "operation": "Ping" },
        { "target": "L", "component": "Linker", "operation": "SetCount", "argument": 4 },
        { "target": "L", "component": "Linker", "operation": "SetSpeed" },
        { "target": "R", "component": "Recorder", "operation": "Say", "argument": "hello" } ] } ] } ] })");
  t.take();
  auto l = t.engine.find("L")->getComponent<Linker>();
  // SetSpeed was bound without an argument and takes this 2.5, while SetCount keeps its 4 and Say
  // its "hello".
  l->onFire.invoke(2.5f);
  EXPECT_EQ(l->count, 4) << "the bound argument wins";
  EXPECT_FLOAT_EQ(l->speed, 2.5f) << "the invocation's argument reaches unbound listeners";
  // Only the two calls on R leave journal entries; the other two listeners are seen through the
  // fields of l.
  EXPECT_EQ(t.take(), (Journal{"R.Ping", "R.Say hello"}));
}

TEST(SceneFile, ASceneLoadFlushesTheSettingsStoreFirst) {
  {
    // Declared first so that it is destroyed last, after the engine and both stores that use its
    // path.
    testing_support::TempFolder temp("engine");
    const std::filesystem::path& folder = temp.path();
    EngineConfig config;
    config.dataDir = folder;
    Engine engine(config);
    engine.settings().setInt("CurrentLevel", 7);
    // A second store on the same folder has no share in the engine's unwritten values, so it shows
    // what has reached the disk. The check after the load needs another new store for the same
    // reason.
    SettingsStore early(folder);
    EXPECT_FALSE(early.hasKey("CurrentLevel")) << "writes are coalesced";
    engine.loadSceneText("S.json", R"({ "objects": [] })", "S");
    SettingsStore after(folder);
    EXPECT_EQ(after.getInt("CurrentLevel"), 7);
  }
  // Without a data folder in its config an engine has no settings store, and asking for it throws.
  Engine none;
  EXPECT_THROW(none.settings(), std::logic_error);
}
