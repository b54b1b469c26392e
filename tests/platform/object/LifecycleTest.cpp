/*
 * Pins down when the engine runs component callbacks, delayed calls and routines, and what handles
 * give once their objects are destroyed. A test builds a small scene from JSON or by hand, steps a
 * number of 1/60 s frames, and compares the journal that Recorder components write with the
 * expected entries. Taking the journal also empties it, so a bare take() discards setup entries
 * and the next check sees only what followed. Order matters throughout: activation is journaled at
 * once, while start and update wait for a frame.
 */
#include <gtest/gtest.h>

#include "platform/log/Failures.h"
#include "platform/log/Log.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

// The order in this array is the order the tests expect of the callbacks. C starts inactive so
// that its first activation can be watched later.
const char* kThree = R"({ "objects": [
  { "name": "A", "components": [ { "type": "Recorder" } ] },
  { "name": "B", "components": [ { "type": "Recorder" } ] },
  { "name": "C", "active": false, "components": [ { "type": "Recorder" } ] }
] })";

}  // namespace

TEST(Lifecycle, CreationStepsBeforeStartsAndStartsBeforeUpdates) {
  TestEngine t;
  t.load(kThree);
  EXPECT_EQ(t.take(), (Journal{"A.awake", "A.enable", "B.awake", "B.enable"})) << "inactive C gets nothing";
  t.frames(1);
  // Starts form a pass of their own: B.start comes before A.update, so an update can count on the
  // starts due that frame having run.
  EXPECT_EQ(t.take(), (Journal{"A.start", "B.start", "A.update", "B.update"}));

  t.engine.find("C")->setActive(true);
  EXPECT_EQ(t.take(), (Journal{"C.awake", "C.enable"}));
  t.frames(1);
  EXPECT_EQ(t.take(), (Journal{"C.start", "A.update", "B.update", "C.update"})) << "scene-file order kept";
}

TEST(Lifecycle, InactiveAndDisabledGetNoSteps) {
  TestEngine t;
  t.load(kThree);
  t.frames(1);
  t.take();
  auto b = t.engine.find("B")->getComponent<Recorder>();
  t.engine.find("B")->setActive(false);
  EXPECT_EQ(t.take(), (Journal{"B.disable"}));
  auto a = t.engine.find("A")->getComponent<Recorder>();
  a->setEnabled(false);
  EXPECT_EQ(t.take(), (Journal{"A.disable"}));
  // Read after B is already disabled, so any later growth would mean a fixed update had reached an
  // inactive object.
  int fixedBefore = b->fixedUpdates;
  t.frames(10);
  EXPECT_TRUE(t.take().empty());
  EXPECT_EQ(b->fixedUpdates, fixedBefore);
  a->setEnabled(true);
  t.frames(1);
  // No second A.awake or A.start: enabling again repeats only the enable step.
  EXPECT_EQ(t.take(), (Journal{"A.enable", "A.update"}));
}

TEST(Lifecycle, ParentDeactivationReachesChildren) {
  TestEngine t;
  t.load(R"({ "objects": [ { "name": "P", "children": [
      { "name": "K", "components": [ { "type": "Recorder" } ] } ] } ] })");
  t.frames(1);
  t.take();
  t.engine.find("P")->setActive(false);
  // P's state reaches K only through the hierarchy; K's own flag stays true, which is why
  // activeSelf() and activeInHierarchy() differ here.
  EXPECT_FALSE(t.engine.find("P/K")->activeInHierarchy());
  EXPECT_TRUE(t.engine.find("P/K")->activeSelf());
  t.frames(2);
  EXPECT_EQ(t.take(), (Journal{"K.disable"}));
}

TEST(DelayedCalls, RunOnTimeEvenOnADeactivatedObject) {
  TestEngine t;
  t.load(kThree);
  t.frames(1);
  auto a = t.engine.find("A")->getComponent<Recorder>();
  a->invoke("Ping", 0.2f);
  t.engine.find("A")->setActive(false);
  // Each call takes the whole journal, so it counts only the pings since the previous call.
  auto pings = [&] {
    Journal j = t.take();
    return std::count(j.begin(), j.end(), "A.Ping");
  };
  // Eleven frames make 11/60 = 0.183 s, just short of the delay; the twelfth reaches 12/60 = 0.2
  // s.
  t.frames(11);
  EXPECT_EQ(pings(), 0) << "not due before 0.2 s";
  t.frames(1);
  EXPECT_EQ(pings(), 1) << "twelve frames of 1/60 s reach 0.2 s";
  t.frames(30);
  EXPECT_EQ(pings(), 0) << "runs once";
}

TEST(DelayedCalls, DroppedWhenTheComponentIsDestroyedAndRefusedWhenUnknown) {
  // Declared before the engine so that it is destroyed after it and still stands during the
  // engine's teardown.
  failures::Provoked provoked;
  TestEngine t;
  t.load(kThree);
  t.frames(1);
  auto b = t.engine.find("B")->getComponent<Recorder>();
  b->invoke("Ping", 0.1f);
  t.engine.destroy(t.engine.find("B"));
  // Twenty frames are 0.33 s, well past the 0.1 s delay, so a surviving call would have shown up.
  t.frames(20);
  Journal j = t.take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "B.Ping"), 0);
  auto a = t.engine.find("A")->getComponent<Recorder>();
  a->invoke("Nope", 0.1f);
  EXPECT_TRUE(logContains("Recorder.invoke on A: no operation named Nope"));
}

namespace {

// Counts once before its first wait and once after each completed wait. The loop has no exit, so
// the routine ends only when the engine drops it.
class Ticker : public Component {
 public:
  int ticks = 0;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await WaitSeconds{0.1f};
    }
  }
  void start() override { startRoutine(Tick()); }
};

}  // namespace

TEST(Routines, WaitGameTimeAndEndWithTheirObject) {
  TestEngine t;
  t.engine.types().add<Ticker>("Ticker");
  ObjectRef o = t.engine.createObject("T");
  auto ticker = o->addComponent<Ticker>();
  t.frames(1);
  EXPECT_EQ(ticker->ticks, 1) << "runs at once up to its first wait";
  t.frames(6);  // 0.1 s later
  EXPECT_EQ(ticker->ticks, 2);
  o->setActive(false);
  t.frames(30);
  // Reactivation does not run start() again, so nothing launches a new routine. Had the old one
  // survived, these 30 frames (0.5 s) would have raised the count.
  o->setActive(true);
  t.frames(30);
  EXPECT_EQ(ticker->ticks, 2) << "deactivation ended the routine for good";
}

namespace {

// The reference is never assigned, so update() fails between the two counters: before shows that
// it was entered, after whether it got past the failing call.
class Fragile : public Component {
 public:
  Ref<Recorder> missing;
  int before = 0;
  int after = 0;
  void update() override {
    ++before;
    missing->Ping();
    ++after;
  }
};

}  // namespace

TEST(Failures, ANullReferenceSkipsOnlyTheRestOfOneCallback) {
  failures::Provoked provoked;
  TestEngine t;
  t.engine.types().add<Fragile>("Fragile");
  // F is created before G, so its failure comes ahead of G's update in each frame and would stop
  // it if it were not contained.
  ObjectRef a = t.engine.createObject("F");
  auto fragile = a->addComponent<Fragile>();
  ObjectRef b = t.engine.createObject("G");
  auto rec = b->addComponent<Recorder>();
  t.frames(3);
  EXPECT_EQ(fragile->before, 3) << "earlier steps keep their effect, every frame";
  EXPECT_EQ(fragile->after, 0);
  EXPECT_EQ(rec->updates, 3) << "the next component still runs";
  EXPECT_TRUE(logContains("Fragile.update on F: null reference to a component"));
}

TEST(Destroy, AtShutdownTheNewestObjectsGoFirstWhileEveryOtherStillExists) {
  // The journal lives outside the engine's scope because the destructor still writes to it. The
  // static pointer is cleared afterwards, or later recorders would write to a dead local.
  Journal journal;
  Recorder::journal = &journal;
  {
    Engine engine;
    testing_support::registerTestTypes(engine.types());
    engine.loadSceneText("T.json", kThree, "T");
    engine.frame(1.0 / 60);
    engine.instantiate(engine.find("A"))->name = "Copy";  // made during play, like a dead body
    // Drops the entries from loading and play, leaving only those of the teardown.
    journal.clear();
  }
  Recorder::journal = nullptr;
  // Teardown makes two passes, each newest first: all disables, then all destroys. C was never
  // activated and so appears in neither.
  EXPECT_EQ(journal, (Journal{"Copy.disable", "B.disable", "A.disable", "Copy.destroy", "B.destroy", "A.destroy"}));
}

TEST(Destroy, DeferredToTheEndOfTheFrameThenHandlesAreNull) {
  TestEngine t;
  t.load(R"({ "objects": [ { "name": "X", "components": [ { "type": "Recorder" } ],
                             "children": [ { "name": "Y", "components": [ { "type": "Recorder" } ] } ] } ] })");
  t.frames(1);
  t.take();
  ObjectRef x = t.engine.find("X");
  ObjectRef y = t.engine.find("X/Y");
  auto rec = y->getComponent<Recorder>();
  t.engine.destroy(x);
  EXPECT_NE(x, nullptr) << "still there until the frame ends";
  t.frames(1);
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(y, nullptr);
  EXPECT_EQ(rec, nullptr);
  EXPECT_THROW(x->setActive(true), NullReference);
  // Only the presence of both destroy entries is checked, not the order of parent and child.
  Journal j = t.take();
  EXPECT_NE(std::find(j.begin(), j.end(), "Y.destroy"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "X.destroy"), j.end());

  // A reused slot must not revive the stale handle.
  ObjectRef z = t.engine.createObject("Z");
  EXPECT_NE(x, z);
  EXPECT_EQ(x, nullptr);
}

namespace {
class LoudRecorder : public Recorder {};
}  // namespace

TEST(Lookup, ComponentsByTypeIncludingBasesGiveTheSameAnswerEveryTime) {
  TestEngine t;
  // The base is declared at registration; the lookup by the name "Recorder" below relies on it.
  t.engine.types().add<LoudRecorder>("LoudRecorder").base<Recorder>();
  ObjectRef plain = t.engine.createObject("Plain");
  plain->addComponent<Recorder>();
  ObjectRef loud = t.engine.createObject("Loud");
  // An unrelated component placed first, so the lookups must pass over it to find the recorder.
  loud->addComponent<testing_support::Linker>();
  auto l = loud->addComponent<LoudRecorder>();
  // Twice each: the second answer comes from the per-type cast cache.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_TRUE(plain->getComponent<Recorder>());
    EXPECT_FALSE(plain->getComponent<LoudRecorder>()) << "a base is not its subclass";
    EXPECT_EQ(loud->getComponent<Recorder>(), l) << "a subclass is found by its base";
    EXPECT_EQ(loud->getComponent<LoudRecorder>(), l);
    EXPECT_EQ(loud->getComponents<Component>().size(), 2u);
    EXPECT_EQ(loud->getComponentByTypeName("Recorder"), l.get()) << "registered base names match";
  }
}

TEST(Pause, TheGameStandsStillWhileStartsAndRunTimeGoOn) {
  TestEngine t;
  t.engine.types().add<Ticker>("Ticker");
  t.load(kThree);
  t.frames(1);
  t.take();
  auto a = t.engine.find("A")->getComponent<Recorder>();
  ObjectRef tickerObject = t.engine.createObject("T");
  auto ticker = tickerObject->addComponent<Ticker>();
  t.frames(1);
  ASSERT_EQ(ticker->ticks, 1);
  t.take();
  a->invoke("Ping", 0.1f);
  const int fixedBefore = a->fixedUpdates;
  const double gameTime = t.engine.time().time();
  const double runTime = t.engine.time().runTime();

  t.engine.setPaused(true);
  ObjectRef late = t.engine.createObject("Late");
  late->addComponent<Recorder>();
  // Discards what creating Late journaled, leaving its start as the only entry expected during the
  // pause.
  t.take();
  t.frames(60);
  EXPECT_EQ(t.take(), (Journal{"Late.start"})) << "a start, but no update and no delayed call";
  EXPECT_EQ(a->fixedUpdates, fixedBefore) << "no physics step";
  EXPECT_EQ(ticker->ticks, 1) << "a routine waits";
  EXPECT_EQ(t.engine.time().time(), gameTime);
  EXPECT_NEAR(t.engine.time().runTime(), runTime + 1.0, 1e-6);
  // Paused frames count too: 1 + 1 before the pause and 60 during it.
  EXPECT_EQ(t.engine.time().frameCount(), 62);

  t.engine.setPaused(false);
  // Six frames are 0.1 s of game time, enough for both the delayed call and the routine's wait,
  // since neither advanced during the pause.
  t.frames(6);
  Journal after = t.take();
  EXPECT_EQ(std::count(after.begin(), after.end(), "A.Ping"), 1) << "due 0.1 s of game time after it was asked";
  EXPECT_EQ(std::count(after.begin(), after.end(), "Late.update"), 6);
  EXPECT_GT(a->fixedUpdates, fixedBefore);
  EXPECT_EQ(ticker->ticks, 2);
  EXPECT_NEAR(t.engine.time().time(), gameTime + 0.1, 1e-6);
}
