// Rewarded videos on the local ad client, in the game's own scenes: the client loads after its
// delay, a video watched to the end reveals the level's hint at the next frame, anything else
// reveals nothing, and every report waits for the next frame, whichever thread sent it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "overlay/Ads.h"
#include "overlay/PlayerUI.h"
#include "overlay/ScreenKit.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/AdKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"
#include "state/SaveFile.h"
#include "support/TempFolder.h"

using namespace platform;
using level_room::Room;

namespace {

// Follows a rewarded video from the key setting to the revealed hint. A press or a direct show
// call starts the client, its report is queued, and the next frame hands it to Ads, which reveals
// the hint in the player's overlay. Frames are therefore the clock of these tests: a check before
// the next one must find nothing, a check after it the result. The key comes through the room's
// options, or through the process environment where its reading is tested.
const char* const kTestKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

/// Sets the key variable for one test and restores what was there.
class KeyVariable {
 public:
  // The old value is copied before the variable changes, because the pointer from getenv may not
  // survive setenv. A null value removes the variable for the test.
  explicit KeyVariable(const char* value) {
    if (const char* old = std::getenv(kAdKeyVariable)) old_ = old;
    if (value) ::setenv(kAdKeyVariable, value, 1);
    else ::unsetenv(kAdKeyVariable);
  }
  // An empty old_ covers both a variable that was not set and one set to nothing; either way it
  // ends up unset.
  ~KeyVariable() {
    if (old_.empty()) ::unsetenv(kAdKeyVariable);
    else ::setenv(kAdKeyVariable, old_.c_str(), 1);
  }

 private:
  std::string old_;
};

// Both keys get the same level, so the room starts in it with nothing beyond it open. A null key
// stands for a player who has set none.
level_room::Options adsAtLevel(int level, const char* key = kTestKey) {
  return {.stored = {{"CurrentLevel", level}, {"Level", level}}, .adKey = key};
}

AdClient& client(Room& room) { return *room.engine().system<AdClient>(); }
// The list counts from 0 and levels from 1, so level 7 reads entry 6. The level is the one running
// at the time of the call, and at() throws if it has no entry.
bool hintShown(Room& room) { return room.overlay()._hintList.at(size_t(Core::I->_currentLevel - 1))->activeSelf(); }
bool skipShown(Room& room) { return room.overlay()._skipBtn->activeSelf(); }
Ads& ads(Room& room) { return *room.save()._ad; }

/// Opens the hint panel with its HUD button.
void openHints(Room& room) {
  // Presses the button object directly instead of aiming at the screen, then gives the panel a
  // frame to react.
  room.engine().find("Player UI/HUD/Hint")->getComponent<Button>()->Press();
  room.frames(1);
}

/// Runs frames until the client has a rewarded video ready (at most 10 s).
void untilLoaded(Room& room) {
  for (int i = 0; i < 600 && !client(room).isLoaded(kAdRewardedVideo); ++i) room.frames(1);
  // A fatal assertion here leaves only this helper; the calling test records the failure but goes
  // on.
  ASSERT_TRUE(client(room).isLoaded(kAdRewardedVideo));
}

}  // namespace

TEST(AdKeySetting, OnlyFortyEightLowercaseHexCharactersPass) {
  EXPECT_TRUE(validAdKey(kTestKey));
  // The empty string aside, each bad key breaks one rule: one character short, one too long, a
  // capital, a letter past f, a blank.
  for (const std::string& bad : {std::string(), std::string(47, 'a'), std::string(49, 'a'),
                                std::string(kTestKey).replace(5, 1, "A"), std::string(kTestKey).replace(0, 1, "g"),
                                std::string(kTestKey).replace(10, 1, " ")})
    EXPECT_FALSE(validAdKey(bad)) << "'" << bad << "'";
}

TEST(AdKeySetting, TheEnvironmentWinsOverTheDataFolderFileAndBlanksAreTrimmed) {
  testing_support::TempFolder dir("adkey");
  {
    // Cleared for this block only, since a value set on the machine running the test would win
    // over the file.
    KeyVariable none(nullptr);
    EXPECT_FALSE(readAdKey(dir.path()).key) << "nothing set";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. Only the first line counts, without its blanks.
    std::ofstream(dir.path() / kAdKeyFile) << "  " << kTestKey << " \nsecond line\n";
    EXPECT_EQ(readAdKey(dir.path()).key, std::string(kTestKey));
  }
  // This text would not pass validAdKey: reading the setting only finds and trims it, and judging
  // it is a separate step.
  KeyVariable set("  fromtheenvironment\n");
  EXPECT_EQ(readAdKey(dir.path()).key, std::string("fromtheenvironment"));
}

TEST(RewardedVideo, AVideoIsReadyAfterTheDelayAndTheControlSaysSo) {
  Room room(adsAtLevel(5));
  Button& watch = *room.engine().find("Player UI/HintPanel/Ask/WatchVideo")->getComponent<Button>();
  openHints(room);
  EXPECT_FALSE(client(room).isLoaded(kAdRewardedVideo));
  EXPECT_FALSE(watch.interactable());
  // The two runs bracket the delay: not ready after 2.5 s, ready after about 3.1 s. The control
  // needs one more frame to follow the client.
  room.run(2.5);
  EXPECT_FALSE(client(room).isLoaded(kAdRewardedVideo)) << "still loading at 2.5 s";
  room.run(0.6);
  EXPECT_TRUE(client(room).isLoaded(kAdRewardedVideo));
  room.frames(1);
  EXPECT_TRUE(watch.interactable());
  EXPECT_TRUE(client(room).mutesVideosIfCallsMuted());
  // The menu's SaveFile is the one kept; its Ads listens, not the level scene's own.
  EXPECT_TRUE(client(room).rewardedVideoListener() == room.save()._ad);
}

TEST(RewardedVideo, OnlyAVideoWatchedToTheEndRevealsTheHintAtTheNextFrame) {
  enum class Ending { Watched, ClosedEarly, ShowFailed, NotLoaded };
  struct Case {
    const char* name;
    Ending ending;
    bool reveals;
  };
  const Case cases[] = {
      {"watched to the end", Ending::Watched, true},
      {"closed early", Ending::ClosedEarly, false},
      {"show failed", Ending::ShowFailed, false},
      {"not loaded yet", Ending::NotLoaded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(adsAtLevel(7));
    AudioSystem& audio = *room.engine().system<AudioSystem>();
    // Only these two endings get a video on the screen, so only they wait for one to load. The
    // other two act within the first frames, long before the delay is over.
    const bool playing = c.ending == Ending::Watched || c.ending == Ending::ClosedEarly;
    if (playing) untilLoaded(room);
    openHints(room);
    // The control itself, or (for a failed show) the client asked to show with nothing loaded.
    if (c.ending == Ending::ShowFailed) client(room).show(kShowRewardedVideo);
    else room.engine().find("Player UI/HintPanel/Ask/WatchVideo")->getComponent<Button>()->Press();
    room.frames(1);
    EXPECT_EQ(client(room).showing(), playing);
    EXPECT_EQ(bool(room.engine().find("Ad Video")), playing);
    if (playing) {
      EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f) << "muted while it plays";
    }

    if (c.ending == Ending::ClosedEarly) {
      room.run(2);
      client(room).closeVideo();
    } else {
      // For the endings without a video this loop does not run at all. A video left alone ends by
      // itself within the 600 frames.
      for (int i = 0; i < 600 && client(room).showing(); ++i) room.frames(1);
    }
    EXPECT_FALSE(client(room).showing());
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f) << "restored after";
    EXPECT_FALSE(hintShown(room)) << "nothing yet in the frame the video ended";
    room.frames(1);
    // The flag is already down again after the frame that delivered the report. Left up, it would
    // reveal the hint once more in a later frame.
    EXPECT_EQ(ads(room).videoFinished, false) << "a finished report is acted on in the frame it lands";
    EXPECT_EQ(hintShown(room), c.reveals);
    EXPECT_EQ(skipShown(room), c.reveals);
    EXPECT_EQ(room.overlay()._hintUse, c.reveals);
    room.frames(1);
    EXPECT_FALSE(bool(room.engine().find("Ad Video"))) << "the video screen is gone";
  }
}

TEST(RewardedVideo, TheLevelHoldsStillBehindTheVideoAndGoesOnAfter) {
  Room room(adsAtLevel(7));
  Engine& engine = room.engine();
  untilLoaded(room);
  Transform& player = room.player().transform();
  // No key-up is ever posted, so W stays held through the video and the player can walk on
  // afterwards without new input.
  screen_kit::input(room).post(InputEvent::keyDown(Key::W));
  room.run(0.5);
  const float walkedBefore = player.position().z;
  room.run(0.5);
  ASSERT_GT(player.position().z, walkedBefore + 0.5f) << "W walks before the video";

  openHints(room);
  engine.find("Player UI/HintPanel/Ask/WatchVideo")->getComponent<Button>()->Press();
  room.frames(1);
  ASSERT_TRUE(client(room).showing());
  const Vec3 heldAt = player.position();
  // Two clocks are noted: game time must stand exactly still during the video, while run time must
  // go on by nearly the 2 s that are run.
  const double gameTime = engine.time().time();
  const double runTime = engine.time().runTime();
  // Esc would open the settings over a running level; the video takes it as it takes presses.
  screen_kit::tapKey(room, Key::Escape);
  room.run(2);
  EXPECT_TRUE(client(room).showing());
  EXPECT_EQ(player.position(), heldAt) << "W is still held, but the player stands";
  EXPECT_EQ(engine.time().time(), gameTime) << "no game time passes";
  EXPECT_GT(engine.time().runTime(), runTime + 1.9);
  EXPECT_FALSE(engine.find("Player UI/SettingsPanel")->activeSelf());
  EXPECT_TRUE(engine.find("Ad Video/Backdrop/Countdown")) << "the video itself counts down";

  client(room).closeVideo();
  room.run(0.5);
  EXPECT_FALSE(engine.paused());
  // Asks for 0.4 s out of the 0.5 s run, which leaves room for the frames in which the video
  // closes and the level resumes.
  EXPECT_GT(engine.time().time(), gameTime + 0.4);
  EXPECT_GT(player.position().z, heldAt.z + 0.5f) << "the walk goes on after the video";
}

TEST(RewardedVideo, TwoFinishedReportsBeforeAFrameRevealOnce) {
  Room room(adsAtLevel(9));
  Ads& glue = ads(room);
  // Both reports wait in the client's queue and land in the same frame, where they have to add up
  // to one reveal.
  client(room).post([&] { glue.OnRewardedVideoFinished(1, "hint"); });
  client(room).post([&] { glue.OnRewardedVideoFinished(1, "hint"); });
  room.frames(1);
  EXPECT_TRUE(hintShown(room));
  // Put the panel back as a finished level does; a second pending reveal would show it again.
  room.overlay()._hintUse = false;
  room.overlay()._skipBtn->setActive(false);
  // The panel was put back by hand, so a reveal still pending would bring the skip button up again
  // within these frames.
  room.frames(3);
  EXPECT_FALSE(skipShown(room));
}

TEST(RewardedVideo, AReportFromAnotherThreadLandsAtTheNextFrame) {
  Room room(adsAtLevel(11));
  Ads& glue = ads(room);
  const long long sent = room.engine().time().frameCount();
  std::thread network([&] { client(room).post([&] { glue.OnRewardedVideoFinished(1, "hint"); }); });
  // Joining first makes sure the report has been posted. The checks below then show that it waits
  // for a frame, not that the thread was slow.
  network.join();
  EXPECT_FALSE(glue.videoFinished) << "nothing reaches Ads between frames";
  EXPECT_FALSE(hintShown(room));
  room.frames(1);
  EXPECT_EQ(room.engine().time().frameCount(), sent + 1);
  EXPECT_TRUE(hintShown(room)) << "the first frame after the report";
}

TEST(RewardedVideo, ADestroyedListenerIsNeverCalled) {
  Room room(adsAtLevel(5));
  untilLoaded(room);
  client(room).show(kShowRewardedVideo);
  // The kept SaveFile goes (with its Ads) while the video plays; the end finds no listener.
  room.engine().destroy(room.save().gameObject());
  for (int i = 0; i < 600 && client(room).showing(); ++i) room.frames(1);
  // Gives a report from the video's end time to be delivered, so that silence here means it was
  // dropped and not just late.
  room.frames(2);
  EXPECT_FALSE(hintShown(room));
  EXPECT_FALSE(logContains("listener")) << "no failure logged";
}

TEST(RewardedVideo, ABadOrMissingKeyMeansNoAdsAndOneLogLineWithoutTheKey) {
  // The right length, but with capitals in its first 16 characters, so only the rule on lowercase
  // can reject it.
  const std::string bad = "0123456789ABCDEF0123456789abcdef0123456789abcdef";
  struct Case {
    const char* value;
    const char* line;
  };
  const Case cases[] = {{bad.c_str(), "ads: the application key is not 48 lowercase hexadecimal characters"},
                        {nullptr, "ads: no application key is set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Room room(adsAtLevel(5, c.value));
    // About twice the loading delay, so a missing video cannot be put down to having looked too
    // early.
    room.run(6);
    EXPECT_FALSE(client(room).isLoaded(kAdRewardedVideo));
    int lines = 0;
    for (const std::string& line : recentLogLines()) {
      if (line.find("ads:") != std::string::npos) ++lines;
      // Looks for the key's first ten characters in every line, not only in those of the ads, so a
      // partly printed key is caught too.
      EXPECT_EQ(line.find("0123456789"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(logContains(c.line));
    // The hint stays one tap away, and the video control does not promise a video.
    openHints(room);
    room.frames(1);
    EXPECT_FALSE(room.engine().find("Player UI/HintPanel/Ask/WatchVideo")->getComponent<Button>()->interactable());
    EXPECT_EQ(room.engine().find("Player UI/HintPanel/Ask/WatchVideo/Label")->getComponent<Text>()->text, "No videos");
    // Reveal gives the hint without any video, so a player without a working key is not locked out
    // of it.
    room.engine().find("Player UI/HintPanel/Ask/Reveal")->getComponent<Button>()->Press();
    room.frames(1);
    EXPECT_TRUE(hintShown(room));
  }
}
