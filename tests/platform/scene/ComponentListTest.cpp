// The engine's component lists: what the frame stages and systems visit, in update order, as
// components are enabled, disabled, activated, created and destroyed, even in the middle of a walk.

#include <functional>

#include <gtest/gtest.h>

#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

/// A Recorder that runs the test's action in its update.
class Switcher : public Recorder {
 public:
  std::function<void()> action;
  void update() override {
    Recorder::update();
    if (action) std::exchange(action, nullptr)();
  }
};

/// Registered without overriding anything: its frame steps are Recorder's.
class Heir : public Recorder {};

/// Not registered: the engine cannot tell which steps it has, so it visits them all.
class Stranger : public Recorder {};

std::vector<std::string> names(const ComponentList& list) {
  std::vector<std::string> out;
  for (Component* c : list.items()) out.push_back(c->object().name);
  return out;
}

const char* kFour = R"({ "objects": [
  { "name": "A", "components": [ { "type": "Switcher" } ] },
  { "name": "B", "components": [ { "type": "Switcher" } ] },
  { "name": "C", "components": [ { "type": "Switcher" } ] },
  { "name": "D", "components": [ { "type": "Switcher" } ] }
] })";

struct Lists : ::testing::Test {
  TestEngine t;
  Lists() {
    t.engine.types().add<Switcher>("Switcher");
    t.engine.types().add<Heir>("Heir");
  }
  Ref<Switcher> at(const char* name) { return t.engine.find(name)->getComponent<Switcher>(); }
};

}  // namespace

TEST_F(Lists, ChangesDuringTheUpdateWalkActAsOnAWalkOverTheWholeOrder) {
  t.load(kFour);
  t.frames(1);
  at("A")->setEnabled(false);
  at("D")->setEnabled(false);
  t.take();
  // B switches on A (already passed) and D (still ahead), and switches off C (ahead).
  at("B")->action = [&] {
    at("A")->setEnabled(true);
    at("D")->setEnabled(true);
    at("C")->setEnabled(false);
  };
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"B.update", "A.enable", "D.enable", "C.disable", "D.update"}));
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"A.update", "B.update", "D.update"})) << "A back in its place, not appended";

  // A component switching itself off and back on mid-walk is not visited twice.
  at("A")->action = [&] {
    at("A")->setEnabled(false);
    at("A")->setEnabled(true);
  };
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"A.update", "A.disable", "A.enable", "B.update", "D.update"}));
}

TEST_F(Lists, ObjectsMadeDuringTheWalkStartAndUpdateFromTheNextFrame) {
  t.load(kFour);
  t.frames(1);
  t.take();
  at("A")->action = [&] { t.engine.createObject("E")->addComponent<Recorder>(); };
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"A.update", "E.awake", "E.enable", "B.update", "C.update", "D.update"}));
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"E.start", "A.update", "B.update", "C.update", "D.update", "E.update"}));
}

TEST_F(Lists, ActiveAndLiveListsFollowTheScene) {
  t.load(R"({ "objects": [
    { "name": "A", "components": [ { "type": "Recorder" } ] },
    { "name": "B", "components": [ { "type": "Recorder" } ] },
    { "name": "C", "active": false, "components": [ { "type": "Recorder" } ] }
  ] })");
  const ComponentList& active = t.engine.active<Recorder>();
  const ComponentList& live = t.engine.live<Recorder>();
  EXPECT_EQ(names(active), (std::vector<std::string>{"A", "B"})) << "a list asked for late holds what exists";
  EXPECT_EQ(names(live), (std::vector<std::string>{"A", "B", "C"}));

  t.engine.find("C")->setActive(true);
  t.engine.find("A")->getComponent<Recorder>()->setEnabled(false);
  EXPECT_EQ(names(active), (std::vector<std::string>{"B", "C"}));
  t.engine.find("A")->getComponent<Recorder>()->setEnabled(true);
  EXPECT_EQ(names(active), (std::vector<std::string>{"A", "B", "C"}));

  t.engine.instantiate(t.engine.find("B"));
  t.engine.destroy(t.engine.find("A"));
  EXPECT_EQ(names(active), (std::vector<std::string>{"A", "B", "C", "B"})) << "destruction waits for the frame's end";
  t.frames(1);
  EXPECT_EQ(names(active), (std::vector<std::string>{"B", "C", "B"}));
  EXPECT_EQ(names(live), (std::vector<std::string>{"B", "C", "B"}));

  t.load(R"({ "objects": [ { "name": "X", "active": false, "components": [ { "type": "Recorder" } ] } ] })", "Next");
  EXPECT_TRUE(active.empty());
  EXPECT_EQ(names(live), (std::vector<std::string>{"X"}));
}

TEST_F(Lists, InheritedAndUnregisteredFrameStepsAreCalled) {
  t.load(R"({ "objects": [ { "name": "H", "components": [ { "type": "Heir" } ] } ] })");
  t.engine.createObject("S")->addComponent<Stranger>();
  t.frames(6);  // 0.1 s: five physics steps
  for (const char* name : {"H", "S"}) {
    EXPECT_EQ(t.engine.find(name)->getComponent<Recorder>()->updates, 6) << name;
    EXPECT_EQ(t.engine.find(name)->getComponent<Recorder>()->fixedUpdates, 5) << name;
  }
}
