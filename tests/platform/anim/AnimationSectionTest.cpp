/*
 * Checks how the "clips" and "controllers" sections of a scene file become AnimationClip and
 * AnimatorController assets, and how a bad entry refuses the whole file. The first test loads a
 * well-formed file and follows its names from components and states to clips, whether these come
 * from the same file or were added to the assets beforehand. The second feeds in broken sections,
 * each to a fresh engine, and expects a SceneError that tells the place while the scene loaded
 * before stays. The last expects a refused file to leave no clips behind for the next load.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

using namespace platform;
using anim_testing::AnimEngine;

// Loads one file holding a clip, a controller and a component that uses the clip, then looks the
// assets up by name. Clips are compared by identity, so a state or component holding an equal copy
// instead of the shared asset would fail.
TEST(AnimationSections, ClipsAndControllersAreReadIntoNamedAssets) {
  AnimEngine t;
  auto shared = std::make_shared<AnimationClip>();
  shared->name = "Shared";
  shared->length = 2;
  // Must come before the load: state "b" names this clip and the file does not define it, so the
  // name can only resolve through the assets.
  t.engine.assets().add(shared);
  // The file is written to catch order and defaults: the event at 1 stands before the one at 0.5,
  // the first track has no path, and state "c" has an explicit null clip, which is accepted,
  // unlike a name that is not found.
  t.load(R"({
    "clips": { "Open": { "length": 1.5, "loop": true,
        "tracks": [ { "position": [[0, 1, 2, 3]] }, { "path": "Leaf", "rotation": [[0, 0, 90, 0], [1, 0, 180, 0]] } ],
        "events": [ { "time": 1, "operation": "B", "argument": [1, 2] }, { "time": 0.5, "operation": "A", "argument": true } ] } },
    "controllers": { "Ctl": { "parameters": { "on": true },
        "layers": [ { "default": "a", "states": { "a": { "clip": "Open" }, "b": { "clip": "Shared" }, "c": { "clip": null } },
                      "transitions": [ { "from": "a", "to": "b", "conditions": [ { "parameter": "on", "value": false } ] } ] } ] } },
    "objects": [ { "name": "Door", "components": [ { "type": "Animation", "clip": "Open" } ],
                   "children": [ { "name": "Leaf" } ] } ] })");
  auto open = t.engine.assets().find<AnimationClip>("Open");
  ASSERT_TRUE(open);
  EXPECT_FLOAT_EQ(open->length, 1.5f);
  EXPECT_TRUE(open->loop);
  // An ASSERT, because the lines below index into the list and would read past its end if a track
  // were lost.
  ASSERT_EQ(open->tracks.size(), 2u);
  EXPECT_EQ(open->tracks[0].path, "") << "no path: the player's own object";
  // A key is the time followed by the value, so [0, 1, 2, 3] is the point (1, 2, 3) at time 0.
  EXPECT_EQ(open->tracks[0].position[0].value, Vec3(1, 2, 3));
  EXPECT_TRUE(open->tracks[0].rotation.empty());
  // A quaternion and its negative are the same rotation, so the dot product is compared by
  // magnitude: 1 means equal whichever sign the conversion gave.
  EXPECT_NEAR(std::abs(glm::dot(open->tracks[1].rotation[1].value, eulerToQuat({0, 180, 0}))), 1, 1e-6f)
      << "Euler degrees in the file";
  ASSERT_EQ(open->events.size(), 2u);
  EXPECT_EQ(open->events[0].operation, "A") << "events ordered by time";
  // std::get throws if the argument was stored as another kind, so this checks the kind as well as
  // the value; the [1, 2] below must likewise arrive as a Vec2.
  EXPECT_EQ(std::get<bool>(open->events[0].argument), true);
  EXPECT_EQ(std::get<Vec2>(open->events[1].argument), Vec2(1, 2));
  EXPECT_EQ(t.component<Animation>("Door")->clip, open) << "a component names a clip of its own file";

  auto ctl = t.engine.assets().find<AnimatorController>("Ctl");
  ASSERT_TRUE(ctl);
  ASSERT_EQ(ctl->parameters.size(), 1u);
  EXPECT_TRUE(ctl->parameters[0].defaultValue);
  const AnimatorLayer& layer = ctl->layers.at(0);
  EXPECT_EQ(layer.states[size_t(layer.stateIndex("a"))].clip, open) << "a state names a clip of the same file";
  EXPECT_EQ(layer.states[size_t(layer.stateIndex("b"))].clip, shared) << "or one of the library";
  EXPECT_EQ(layer.states[size_t(layer.stateIndex("c"))].clip, nullptr);
  EXPECT_EQ(layer.states[size_t(layer.defaultState)].name, "a");
  ASSERT_EQ(layer.transitions.size(), 1u);
  EXPECT_FALSE(layer.transitions[0].conditions[0].value);
}

// Each row is a file with one mistake. The load must throw, the message must hold every listed
// fragment, and the engine must still be in the scene it had before.
TEST(AnimationSections, MalformedEntriesRefuseTheFileAndNameThePlace) {
  // `sections` is the inside of a JSON object without its braces, and `mentions` are substrings
  // that may appear in the message in any order.
  struct Case {
    const char* what;
    const char* sections;
    std::vector<std::string> mentions;
    // Rows whose mistake lies in the sections use this plain object; rows about a component's
    // reference replace it with a Door that has the component.
    const char* objects = R"([ { "name": "Door" } ])";
  };
  // Times must lie within the clip: with length 1, a key at 1.5 and an event at 2 are both
  // refused. List positions in the messages count from 0, so the second key of the first track is
  // tracks[0].position[1].
  const Case cases[] = {
      {"clips not by name", R"("clips": [ ])", {"Bad.json", "section 'clips'"}},
      {"no length", R"("clips": { "Open": { "loop": true } })", {"Bad.json", "clip 'Open'", "length"}},
      {"negative length", R"("clips": { "Open": { "length": -1 } })", {"clip 'Open'", "length", "negative"}},
      {"a loop of no length", R"("clips": { "Open": { "length": 0, "loop": true } })", {"clip 'Open'", "looping"}},
      {"misspelt key", R"("clips": { "Open": { "lenght": 1 } })", {"clip 'Open'", "unknown key 'lenght'"}},
      {"loop not a bool", R"("clips": { "Open": { "length": 1, "loop": 1 } })", {"clip 'Open'", "loop", "true or false"}},
      {"a key of three numbers", R"("clips": { "Open": { "length": 1, "tracks": [ { "position": [[0, 0, 0, 0], [0.5, 1, 2]] } ] } })",
       {"clip 'Open'", "tracks[0].position[1]", "[t, x, y, z]"}},
      {"a track of no channel", R"("clips": { "Open": { "length": 1, "tracks": [ {} ] } })",
       {"clip 'Open'", "tracks[0]", "no position, rotation or scale"}},
      {"keys out of order", R"("clips": { "Open": { "length": 1, "tracks": [ { "path": "A", "rotation": [[0.5, 0, 0, 0], [0.25, 0, 0, 0]] } ] } })",
       {"clip 'Open'", "tracks[0].rotation[1]", "time order"}},
      {"a key past the end", R"("clips": { "Open": { "length": 1, "tracks": [ { "scale": [[1.5, 1, 1, 1]] } ] } })",
       {"clip 'Open'", "tracks[0].scale[0]", "outside the clip"}},
      {"no keys", R"("clips": { "Open": { "length": 1, "tracks": [ { "scale": [] } ] } })", {"tracks[0].scale", "list of keys"}},
      {"two tracks for one path", R"("clips": { "Open": { "length": 1, "tracks": [ { "path": "A", "scale": [[0, 1, 1, 1]] },
          { "path": "A", "position": [[0, 1, 1, 1]] } ] } })", {"tracks[1].path", "second track for 'A'"}},
      {"an event without operation", R"("clips": { "Open": { "length": 1, "events": [ { "time": 0.5 } ] } })",
       {"clip 'Open'", "events[0]", "operation"}},
      {"an event past the end", R"("clips": { "Open": { "length": 1, "events": [ { "time": 0, "operation": "A" },
          { "time": 2, "operation": "B" } ] } })", {"clip 'Open'", "events[1].time", "outside the clip"}},
      {"an event argument of no kind", R"("clips": { "Open": { "length": 1, "events": [ { "time": 0, "operation": "A",
          "argument": { "x": 1 } } ] } })", {"events[0].argument", "bool, a number, a string or [x, y]"}},
      {"a component naming a missing clip", R"("clips": { "Open": { "length": 1 } })",
       {"'Door'", "Animation.clip", "no asset named 'Opne'"},
       R"([ { "name": "Door", "components": [ { "type": "Animation", "clip": "Opne" } ] } ])"},
      {"a state naming a missing clip", R"("clips": { "Idle": { "length": 1 } }, "controllers": { "Hero": {
          "layers": [ { "default": "idle", "states": { "idle": { "clip": "Idle" }, "run": { "clip": "Rnu" } } } ] } })",
       {"Bad.json", "controller 'Hero'", "layers[0].states 'run'.clip", "no clip named 'Rnu'"}},
      {"a transition to a missing state", R"("controllers": { "Hero": { "parameters": { "run": false },
          "layers": [ { "default": "idle", "states": { "idle": {} },
          "transitions": [ { "from": "idle", "to": "rnu", "conditions": [ { "parameter": "run", "value": true } ] } ] } ] } })",
       {"controller 'Hero'", "layers[0].transitions[0].to", "no state 'rnu'"}},
      {"a condition on a missing parameter", R"("controllers": { "Hero": { "parameters": { "run": false },
          "layers": [ { "default": "idle", "states": { "idle": {} },
          "transitions": [ { "from": "*", "to": "idle", "conditions": [ { "parameter": "jump", "value": true } ] } ] } ] } })",
       {"layers[0].transitions[0].conditions[0].parameter", "no parameter 'jump'"}},
      {"a transition that would fire every frame", R"("controllers": { "Hero": { "layers": [ { "default": "a",
          "states": { "a": {}, "b": {} }, "transitions": [ { "from": "a", "to": "b" } ] } ] } })",
       {"layers[0].transitions[0]", "needs conditions or atEnd"}},
      {"a parameter that is not a bool", R"("controllers": { "Hero": { "parameters": { "speed": 1 },
          "layers": [ { "default": "a", "states": { "a": {} } } ] } })", {"controller 'Hero'", "parameters 'speed'"}},
      {"a layer without default", R"("controllers": { "Hero": { "layers": [ { "states": { "a": {} } } ] } })",
       {"controller 'Hero'", "layers[0]", "default state"}},
      {"no layers", R"("controllers": { "Hero": { "parameters": {} } })", {"controller 'Hero'", "layers"}},
      {"a component naming a missing controller", R"("controllers": { })", {"'Door'", "Animator.controller", "'Hreo'"},
       R"([ { "name": "Door", "components": [ { "type": "Animator", "controller": "Hreo" } ] } ])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine per row, so no assets or scene from one row can hide or cause the failure of
    // the next.
    AnimEngine t;
    // Gives the engine a scene to keep; the checks after the refused load look for this name.
    t.load(R"({ "objects": [ { "name": "Old" } ] })", "Old");
    // The first row becomes { "clips": [ ], "objects": [ { "name": "Door" } ] }.
    std::string text = std::string("{ ") + c.sections + R"(, "objects": )" + c.objects + " }";
    try {
      t.engine.loadSceneText("Bad.json", text, "Bad");
      // Reached only when the load did not throw. It records a failure without leaving the test,
      // so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      // Prints the whole message for each missing fragment, which shows what was said instead.
      for (const std::string& m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
    }
    // A refusal must be complete: neither the scene name nor an object of the bad file may come
    // through.
    EXPECT_EQ(t.engine.sceneName(), "Old");
    EXPECT_FALSE(t.engine.find("Door"));
  }
}

// Loads two files in turn into one engine. The first has a valid clip but is refused for its
// objects; the second has a state that names that clip.
TEST(AnimationSections, AControllerDoesNotSeeTheClipsOfARefusedFile) {
  AnimEngine t;
  // Clip "A" is well formed, so the refusal has to come from the unknown component type "Nope",
  // which stands in another section than the clip.
  const char* goodClipsBadObjects = R"({ "clips": { "A": { "length": 1 } }, "objects": [ { "name": "Q",
      "components": [ { "type": "Nope" } ] } ] })";
  EXPECT_THROW(t.engine.loadSceneText("Same.json", goodClipsBadObjects, "X"), SceneError);
  // Uses the same file name as the refused load, so clips remembered under that name would be
  // found here and the load would wrongly succeed.
  const char* controllerOnly = R"({ "controllers": { "C": { "layers": [ { "default": "a",
      "states": { "a": { "clip": "A" } } } ] } } })";
  EXPECT_THROW(t.engine.loadSceneText("Same.json", controllerOnly, "X"), SceneError);
}
