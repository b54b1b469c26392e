// Stored progress: what a finish stores, the level-51 roll, the end of the game, a reload of the
// level scene, and a stored level outside 1..52.

#include <gtest/gtest.h>

#include "overlay/PlayerUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using level_room::Options;
using level_room::Room;

namespace {

/// A seed whose first level-51 roll (0..99) is lucky (10 or less) or not, found with the engine's
/// own generator so the test does not depend on its sequence.
uint64_t seedRolling(bool lucky) {
  // The loop has no upper limit and ends at the first seed that fits. About 11 of the 100 values
  // are lucky, so both kinds turn up within a few tries. The seed speaks for the first draw only,
  // so a room that uses it must draw nothing from its generator before the finish.
  for (uint64_t seed = 1;; ++seed) {
    platform::Random probe(seed);
    if ((probe.range(0, 100) <= 10) == lucky) return seed;
  }
}

}  // namespace

// Each case gets a room and store of its own. The stored "Level" ends as the larger of its old
// value and the level after the finished one: finishing 5 with 12 stored keeps 12, while finishing
// 5 with 5 stored gives 6.
TEST(Progress, FinishStoresTheNextLevelAndRaisesTheHighestOnly) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    int finished;
    int currentLevel;   // stored "CurrentLevel" afterwards
    int highest;        // stored "Level" afterwards
  };
  const Case cases[] = {
      {"first run: nothing stored", {}, 1, 2, 2},
      {"a higher level reached before", {{keys::kLevel, 12}}, 5, 6, 12},
      {"the highest level so far", {{keys::kLevel, 5}}, 5, 6, 6},
      {"equal to the new level", {{keys::kLevel, 6}}, 5, 6, 6},
      {"level 50 into 51", {{keys::kLevel, 50}}, 50, 51, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Room room({.stored = c.stored});
    if (c.stored.empty()) {
      EXPECT_EQ(room.core()._currentLevel, 1) << "an empty store starts a new game";
    }
    room.frames(1);
    // The cases store no "CurrentLevel", so the level to finish has to be entered by hand;
    // otherwise the finish would count on from the level the scene loaded with.
    room.enter(c.finished);
    room.player().Finish();
    EXPECT_EQ(room.core()._currentLevel, c.finished + 1);
    EXPECT_EQ(room.stored(keys::kCurrentLevel), c.currentLevel);
    EXPECT_EQ(room.stored(keys::kLevel), c.highest);
    // The key itself must be absent. A stored 0 would fail here too.
    EXPECT_FALSE(room.hasStored(keys::kEnd));
  }
}

TEST(Progress, FinishClearsTheCarriedFlagsTheHintAndTheDoor) {
  Room room({.stored = {{keys::kCurrentLevel, 28}}});
  room.frames(1);
  SaveFile& save = room.save();
  save._btn = save._btn2 = save._btn3 = true;
  PlayerUI& ui = room.overlay();
  ui.HintClose();
  ui._hintUse = true;
  ui._skipBtn->setActive(true);
  // The lists count from 0, so index 27 is the hint of level 28, the one being finished. The label
  // checked at the end, index 28, belongs to level 29.
  ui._hintList.at(27)->setActive(true);
  ui._hintAsk->setActive(false);
  room.core()._door->transform().setLocalPosition({9, 9, 9});
  room.core()._doorOpen = true;

  room.player().Finish();
  EXPECT_EQ(room.core()._currentLevel, 29);
  EXPECT_FALSE(save._btn || save._btn2 || save._btn3);
  EXPECT_FALSE(room.core()._doorOpen);
  EXPECT_FALSE(ui._hintUse);
  EXPECT_FALSE(ui._skipBtn->activeSelf());
  EXPECT_FALSE(ui._hintList.at(27)->activeSelf());
  EXPECT_TRUE(ui._hintAsk->activeSelf());
  EXPECT_EQ(room.core()._door->transform().localPosition(), platform::Vec3(4.41f, 2.599f, 0.01f));
  EXPECT_TRUE(room.core()._playerUI->_levelText.at(28)->activeSelf()) << "the room is set up for level 29";
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log. The other log checks of this form rely on the same thing.
  EXPECT_TRUE(platform::recentLogLines().empty()) << platform::recentLogLines().front();
}

TEST(Progress, Level51RollsForTheLastLevelWithoutStoringIt) {
  for (bool lucky : {true, false}) {
    SCOPED_TRACE(lucky ? "lucky roll" : "unlucky roll");
    Room room({.stored = {{keys::kCurrentLevel, 51}, {keys::kLevel, 51}}, .seed = seedRolling(lucky)});
    room.frames(1);
    // An ObjectRef turns false once its object is destroyed, so it can be tested after the reload,
    // where a plain C++ reference to the old Core could not.
    platform::ObjectRef first = room.core().gameObject();
    room.player().Finish();
    // The frame lets a requested scene load happen. After it the unlucky room already holds a new
    // Core, while the lucky room still has the old one.
    room.frames(1);
    // Both outcomes leave 51 in the store, so reaching 52 is not kept: a later load of the level
    // scene starts from 51 and has to roll again.
    EXPECT_EQ(room.stored(keys::kCurrentLevel), 51);
    EXPECT_EQ(room.stored(keys::kLevel), 51);
    if (lucky) {
      EXPECT_EQ(room.core()._currentLevel, 52);
      EXPECT_EQ(room.core().gameObject(), first) << "the same Core plays on";
    } else {
      EXPECT_FALSE(first) << "the old Core is gone";
      EXPECT_EQ(room.core()._currentLevel, 51) << "the reloaded scene plays 51 again";
    }
  }
}

TEST(Progress, FinishingTheLastLevelEndsTheGameEachTime) {
  Room room({.stored = {{keys::kCurrentLevel, 52}, {keys::kLevel, 52}}});
  room.frames(1);
  room.save()._btn = true;
  // The second round finishes with the end key already stored and the end panel already shown, and
  // must leave the same state as the first.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE("finish " + std::to_string(time));
    room.player().Finish();
    room.frames(1);
    EXPECT_EQ(room.core()._currentLevel, 52);
    EXPECT_EQ(room.stored(keys::kEnd), 1);
    EXPECT_EQ(room.stored(keys::kCurrentLevel), 52);
    EXPECT_EQ(room.stored(keys::kLevel), 52);
    EXPECT_TRUE(room.overlay()._end->activeSelf());
    EXPECT_TRUE(room.save()._btn) << "the flags are cleared only when the level advances";
  }
}

TEST(Progress, ARestartBuildsAFreshCoreWhileSaveFileAndItsMusicPlayOn) {
  Room room({.stored = {{keys::kCurrentLevel, 7}}});
  room.frames(1);
  SaveFile& save = room.save();
  platform::Ref<platform::AudioSource> music = save._music;
  ASSERT_TRUE(music);
  // The overlay starts the music when the level scene starts; the menu leaves it stopped.
  if (!music->isPlaying()) music->Play();
  platform::ObjectRef first = room.core().gameObject();
  // This reference is good only until the restart below destroys the Core. What is needed
  // afterwards, the object and one dead body, is therefore held in ObjectRefs.
  Core& oldCore = room.core();
  // These values differ from those of a new Core, so the zero count and shut door checked later
  // can only come from a fresh one and not from the old Core carried over.
  oldCore._count = 5;
  oldCore._doorOpen = true;
  room.player().Dead();
  room.frames(2);
  ASSERT_EQ(oldCore._playerDead.size(), 1u);
  platform::ObjectRef body = oldCore._playerDead.front();

  room.overlay().Restart();
  room.frames(2);  // destroyed and reloaded at the end of the first, started in the second
  EXPECT_FALSE(first) << "the old Core was destroyed before the load";
  EXPECT_FALSE(body) << "bodies go with the scene";
  ASSERT_TRUE(Core::I);
  EXPECT_EQ(room.core()._currentLevel, 7);
  EXPECT_EQ(room.core()._count, 0);
  EXPECT_FALSE(room.core()._doorOpen);
  EXPECT_TRUE(room.core()._playerDead.empty());
  // Start positions added to an older list instead of captured anew would make this list longer
  // than the spike group.
  EXPECT_EQ(room.core()._spikePos.size(), room.core()._spikeGroup.size()) << "captured once, afresh";
  EXPECT_EQ(&room.save(), &save) << "the first SaveFile stays registered";
  EXPECT_TRUE(music) << "the music source survived the load";
  EXPECT_TRUE(music->isPlaying()) << "the source was never switched off, so it did not start over";
}

TEST(Progress, AStoredLevelOutsideTheGameIsClampedWithOneLogLine) {
  struct Case {
    int stored;
    int played;
  };
  // Two values below the range, two above it, then both ends and a middle value, which must pass
  // unchanged and without a log line.
  const Case cases[] = {{0, 1}, {-7, 1}, {53, 52}, {1000, 52}, {1, 1}, {27, 27}, {52, 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Room room({.stored = {{keys::kCurrentLevel, c.stored}}});
    EXPECT_EQ(room.core()._currentLevel, c.played);
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the lines that name the key; unrelated log lines
    // do not disturb the count.
    for (const std::string& line : platform::recentLogLines()) lines += line.find("CurrentLevel") != std::string::npos;
    EXPECT_EQ(lines, c.stored == c.played ? 0 : 1);
    EXPECT_EQ(room.stored(keys::kCurrentLevel), c.stored) << "the store is left as it was";
    // The at() call is evaluated before the level is compared, so the label list needs an entry at
    // index 51 as well, even though that label does not have to be lit for level 52.
    EXPECT_TRUE(room.overlay()._levelText.at(size_t(c.played - 1))->activeSelf() || c.played == 52);
  }
}

TEST(Progress, TheFirstSaveFileAndTheLastCoreAreTheInstances) {
  Room room;
  SaveFile& first = room.save();
  first._btn = true;  // a flag set in the menu survives the level scene's load
  room.engine().loadScene(kMenuScene);
  room.frames(2);
  // Refs are kept instead of raw pointers because the second SaveFile is destroyed further down,
  // and the test then asks its Ref whether it is gone.
  std::vector<platform::Ref<SaveFile>> saves;
  for (platform::Component* c : room.engine().components())
    if (auto* s = dynamic_cast<SaveFile*>(c)) saves.push_back(s->selfRef<SaveFile>());
  // The check must stop the test on failure, since saves[1] is read later. That index also relies
  // on components() listing the older SaveFile first.
  ASSERT_EQ(saves.size(), 2u) << "the menu made a second one";
  EXPECT_EQ(&room.save(), &first) << "the first stays registered";
  EXPECT_TRUE(first._btn);

  room.engine().loadScene(kLevelScene);
  room.frames(2);
  EXPECT_FALSE(saves[1]) << "the second went with the menu";
  EXPECT_EQ(&room.save(), &first);

  // A second Core (a copy of the first) takes over; the first goes on existing but is no longer I.
  platform::ObjectRef copy = room.engine().instantiate(room.core().gameObject());
  // Core follows the opposite rule to SaveFile: the newest one takes the instance, whereas a later
  // SaveFile leaves the first in place.
  EXPECT_EQ(Core::I, copy->getComponent<Core>());
}

TEST(Progress, ALevelStartedWithoutTheMenuHasASaveFileFinishesAndStoresProgress) {
  // Level 28's setup and the finish both read SaveFile; "Place" brings its own for this start.
  Room room({.stored = {{keys::kCurrentLevel, 28}}, .fromMenu = false});
  ASSERT_TRUE(SaveFile::I) << "the level scene's own SaveFile registered";
  SaveFile& save = room.save();
  EXPECT_TRUE(save._music) << "with the level music";
  EXPECT_EQ(room.core()._currentLevel, 28);
  EXPECT_FALSE(room.core()._doorOpen) << "no press in the menu was carried in";
  save._btn = true;

  room.player().Finish();
  EXPECT_EQ(room.core()._currentLevel, 29);
  EXPECT_EQ(room.stored(keys::kCurrentLevel), 29);
  EXPECT_EQ(room.stored(keys::kLevel), 29);
  EXPECT_FALSE(save._btn);
  EXPECT_TRUE(platform::recentLogLines().empty()) << platform::recentLogLines().front();

  // Reloads of either scene keep the first SaveFile, as they keep the menu's.
  for (const char* scene : {kLevelScene, kMenuScene, kLevelScene}) {
    SCOPED_TRACE(scene);
    room.engine().loadScene(scene);
    room.frames(2);
    // Comparing addresses shows that the very same object is still registered after each load, not
    // an equal one that replaced it.
    EXPECT_EQ(SaveFile::I.get(), &save);
  }
  room.frames(1);
  room.player().Finish();
  // The first finish stored 29, the reloads read that back, and this finish moves it on to 30.
  EXPECT_EQ(room.stored(keys::kCurrentLevel), 30) << "the reloaded level starts from the stored one";
}
