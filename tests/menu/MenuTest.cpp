// The menu scene as the game ships it, reached from the level scene's menu control with the
// stored keys of each case: labels, the level select, the switches, the finished look, the two
// level tricks (28: the 3D push button, 35: the extra button), starting over, and the keys.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "menu/Level.h"
#include "menu/Menu.h"
#include "overlay/PlayerUI.h"
#include "overlay/ScreenKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Failures.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "state/Core.h"
#include "state/SaveFile.h"

using namespace platform;
using namespace screen_kit;
using level_room::Room;

namespace {

// Plays the menu as a player would, with clicks aimed at control paths or screen points and with
// tapped keys. Each test puts its stored keys or files into the options first, because a Room
// takes them when it is built, and then lets toMenu travel from the level to the menu. Results are
// read from the live Menu component, from the flags in SaveFile that outlast a change of scene,
// and from the stored integers. An action that changes the scene is followed by frames before the
// new scene is looked at.
const Color kWhite{1, 1, 1, 1};
const Color kDimmed{0.5f, 0.5f, 0.5f, 1};
// The two positions differ only in y, by 0.051, and the tests compare them exactly, so they have
// to change together with the scene's cap position and the depth of its dip.
const Vec3 kCapRest{0.94f, -1.74f, -8.36f};
const Vec3 kCapPressed{0.94f, -1.791f, -8.36f};

/// The store holds `keys` (before any scene starts); the player then goes from the level scene
/// back to the menu, whose set-up reads them.
Room& toMenu(Room& room) {
  // The level scene gets two frames before its overlay is used, and the change of scene it asks
  // for gets two more before the name is checked.
  room.frames(2);
  room.overlay().Menu();
  room.frames(2);
  // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_EQ(room.engine().sceneName(), "Menu");
  return room;
}

// Copies the pairs, because the array behind an initializer list is gone once the calling
// expression ends. A key left out is not stored at all, which differs from storing 0.
level_room::Options with(std::initializer_list<std::pair<std::string, int>> keys) {
  level_room::Options options;
  options.stored.assign(keys.begin(), keys.end());
  return options;
}

// Looks the component up on each call and dereferences it unchecked, so the menu scene must be
// loaded. A reference taken from it should not be kept across a change of scene.
Menu& menu(Room& room) { return *room.engine().findComponent<Menu>(); }

/// Levels whose buttons a player can press.
int openLevels(Room& room) {
  // Locked levels stay in the list with a button that cannot be pressed. The count does not say
  // which ones are open; the colour check in the first test does that.
  int open = 0;
  for (const Ref<Level>& level : menu(room)._lvlBtn)
    if (level->_btn->interactable()) ++open;
  return open;
}

// The cap is an object in the 3D scene, so its current world position is turned into a screen
// point and clicked there. That lets an open panel in front of it catch the press.
void tapPushButton(Room& room) {
  clickAt(room, onScreen(room, menu(room)._btn->transform().position()));
}

}  // namespace

TEST(Menu, StartsFromTheStoredKeys) {
  struct Case {
    const char* name;
    level_room::Options keys;
    bool continues;  // the play button's continue label (else new game)
    int open;        // selectable levels
    bool finished;
    bool extra;  // level 35's extra button
  };
  // CurrentLevel decides between continue and new game, while Level decides how many levels are
  // open, held between 1 and 52. Level 60 alone therefore opens 52 and still offers a new game;
  // CurrentLevel 7 with Level 20 continues and opens 20.
  const Case cases[] = {
      {"first start", {}, false, 1, false, false},
      {"CurrentLevel 35", with({{"CurrentLevel", 35}, {"Level", 35}}), true, 35, false, true},
      {"Level 1", with({{"Level", 1}}), false, 1, false, false},
      {"Level 20", with({{"CurrentLevel", 7}, {"Level", 20}}), true, 20, false, false},
      {"Level above the last", with({{"Level", 60}}), false, 52, false, false},
      {"End 1", with({{"CurrentLevel", 52}, {"Level", 52}, {"End", 1}}), true, 52, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(c.keys);
    toMenu(room);
    Menu& m = menu(room);
    EXPECT_EQ(m._textContinue->activeSelf(), c.continues);
    EXPECT_EQ(m._textNewGame->activeSelf(), !c.continues);
    EXPECT_EQ(m._newGame->activeSelf(), c.continues) << "starting over is offered with a level to continue";
    EXPECT_EQ(openLevels(room), c.open);
    // Captions count from 1 and indices from 0: with 20 open, indices 0 to 19 are white and index
    // 20, captioned 21, is the first dimmed one.
    for (size_t i = 0; i < m._lvlBtn.size(); ++i) {
      Level& level = *m._lvlBtn[i];
      EXPECT_EQ(level._level->text, std::to_string(i + 1));
      EXPECT_EQ(level._level->color, int(i) < c.open ? kWhite : kDimmed) << "level " << i + 1;
    }
    EXPECT_EQ(m._player->activeSelf(), !c.finished);
    EXPECT_EQ(m._player2->activeSelf(), c.finished);
    // Comparing the two truth values checks both directions: the win clip must be set after the
    // end and must not be set before it.
    EXPECT_EQ(m._background->clip == m._win, c.finished);
    EXPECT_TRUE(m._background->isPlaying());
    EXPECT_FALSE(room.save()._music->isPlaying()) << "only the menu's own music plays here";
    EXPECT_EQ(m._btn2->activeSelf(), c.extra);
    // No case stores Music or Sound, so this also pins that a missing key means switched on.
    EXPECT_EQ(m._music->color, kWhite);
    EXPECT_EQ(m._sound->color, kWhite);
  }
}

// The stored pair goes from 12 and 20 to 3 and 20: the choice rewrites CurrentLevel and must leave
// Level alone, or levels 4 to 20 would be locked on the next visit.
TEST(Menu, ChoosingAnEarlierLevelMovesTheContinuePointOnly) {
  Room room(with({{"CurrentLevel", 12}, {"Level", 20}}));
  toMenu(room);
  EXPECT_FALSE(clickable(room, "Menu UI/LevelSelect/Panel/Grid/Level3")) << "the select is closed";
  click(room, "Menu UI/Levels");
  EXPECT_FALSE(clickable(room, "Menu UI/LevelSelect/Panel/Grid/Level21")) << "not reached yet";
  EXPECT_FALSE(clickable(room, "Menu UI/Play")) << "the select covers the menu";
  click(room, "Menu UI/LevelSelect/Panel/Grid/Level3");
  room.frames(2);
  EXPECT_EQ(room.engine().sceneName(), "Place");
  EXPECT_EQ(room.core()._currentLevel, 3);
  EXPECT_EQ(room.stored("CurrentLevel"), 3);
  EXPECT_EQ(room.stored("Level"), 20);
  toMenu(room);
  EXPECT_EQ(openLevels(room), 20) << "the next visit still offers levels 1 to 20";
}

// The press is kept as a flag in SaveFile, which carries it over the change of scene to the level,
// where it shows as an open door.
TEST(Menu, Level35sExtraButtonThenPlayEntersWithTheDoorOpen) {
  Room room(with({{"CurrentLevel", 35}, {"Level", 35}}));
  toMenu(room);
  click(room, "Menu UI/Extra");
  EXPECT_TRUE(room.save()._btn2);
  EXPECT_EQ(room.engine().sceneName(), "Menu") << "the extra button only records the press";
  tapKey(room, Key::Return);
  room.frames(2);
  EXPECT_EQ(room.core()._currentLevel, 35);
  EXPECT_TRUE(room.core()._doorOpen);
}

TEST(Menu, ThePushButtonDipsAndArmsLevel28Only) {
  // Level is 28 in both rounds, so only CurrentLevel differs. This shows that the level to
  // continue arms the trick, not the highest one reached.
  for (int level : {28, 27}) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(level));
    Room room(with({{"CurrentLevel", level}, {"Level", 28}}));
    toMenu(room);
    Transform& cap = menu(room)._btn->transform();
    ASSERT_EQ(cap.localPosition(), kCapRest);
    ASSERT_EQ(menu(room)._btn->tag, "Pickup");
    tapPushButton(room);
    EXPECT_EQ(cap.localPosition(), kCapPressed);
    EXPECT_EQ(room.save()._btn, level == 28);
    room.run(0.25);
    EXPECT_EQ(cap.localPosition(), kCapRest) << "back 0.2 s later";

    // With the level select open its backdrop takes the press: the cap stays.
    click(room, "Menu UI/Levels");
    // In the level 28 round the first tap has already set the flag. Without clearing it here, the
    // check below could not tell that old press from one that got through the backdrop.
    room.save()._btn = false;
    tapPushButton(room);
    EXPECT_EQ(cap.localPosition(), kCapRest);
    EXPECT_FALSE(room.save()._btn);
    tapKey(room, Key::Escape);
    EXPECT_FALSE(active(room, "Menu UI/LevelSelect")) << "Esc closes the level select";
    // Arms the trick again after the reset above, so that the door check after Play has a press to
    // find in the level 28 round.
    tapPushButton(room);

    click(room, "Menu UI/Play");
    room.frames(2);
    EXPECT_EQ(room.core()._currentLevel, level);
    EXPECT_EQ(room.core()._doorOpen, level == 28);
  }
}

// The stored switches are inverted: 1 is off and 0 is on. Sound starts at 1, silent and dimmed,
// and one click brings it to 0 and full volume; Music goes from on to 1 and back to 0.
TEST(Menu, TheSwitchesTwiceReturnToWhereTheyStarted) {
  Room room(with({{"Sound", 1}}));
  toMenu(room);
  Menu& m = menu(room);
  EXPECT_FLOAT_EQ(m._audioClick->volume, 0.0f) << "stored off";
  EXPECT_EQ(m._sound->color, kDimmed);
  // The music's volume when on is read from the scene instead of being taken as 1, so the second
  // click is held to the volume it really started from.
  const float musicVolume = m._background->volume;
  click(room, "Menu UI/Music");
  EXPECT_FLOAT_EQ(m._background->volume, 0.0f);
  EXPECT_EQ(m._music->color, kDimmed);
  EXPECT_EQ(room.stored("Music"), 1);
  EXPECT_TRUE(m._background->isPlaying()) << "muted, still playing";
  click(room, "Menu UI/Music");
  EXPECT_FLOAT_EQ(m._background->volume, musicVolume);
  EXPECT_EQ(m._music->color, kWhite);
  EXPECT_EQ(room.stored("Music"), 0);
  click(room, "Menu UI/Sound");
  EXPECT_FLOAT_EQ(m._audioClick->volume, 1.0f);
  EXPECT_EQ(room.stored("Sound"), 0);
}

// Both answers are tried in one room: Esc must leave 14 stored, so that Yes then has something to
// remove.
TEST(Menu, StartingOverAsksFirstThenForgetsTheLevelToContinueOnly) {
  Room room(with({{"CurrentLevel", 14}, {"Level", 30}, {"End", 1}, {"Music", 1}}));
  toMenu(room);
  click(room, "Menu UI/NewGame");
  ASSERT_TRUE(active(room, "Menu UI/NewGameAsk"));
  tapKey(room, Key::Escape);
  EXPECT_FALSE(active(room, "Menu UI/NewGameAsk")) << "Esc says no";
  EXPECT_EQ(room.stored("CurrentLevel"), 14);

  click(room, "Menu UI/NewGame");
  click(room, "Menu UI/NewGameAsk/Panel/Yes");
  room.frames(2);
  // The key is removed, not set to 1, even though level 1 is already running by now.
  EXPECT_FALSE(room.hasStored("CurrentLevel"));
  EXPECT_EQ(room.stored("Level"), 30);
  EXPECT_EQ(room.stored("End"), 1);
  EXPECT_EQ(room.stored("Music"), 1);
  EXPECT_EQ(room.core()._currentLevel, 1);
}

TEST(Menu, ALevelCaptionThatIsNoNumberStoresAndLoadsNothing) {
  // Declared before the room and so destroyed after it, which keeps it in place for the room's
  // whole life.
  platform::failures::Provoked provoked;
  Room room(with({{"CurrentLevel", 4}}));
  toMenu(room);
  Level& first = *menu(room)._lvlBtn.at(0);
  click(room, "Menu UI/Levels");
  // Nothing, digits with a letter behind them, no digit, and a number too large for a 32-bit int.
  // "3a" must not pass as 3. The level select stays open between rounds because no scene is
  // loaded.
  for (const char* caption : {"", "3a", "x", "99999999999"}) {
    SCOPED_TRACE(caption);
    first._level->text = caption;
    // Emptied before each click, so a line found afterwards belongs to this caption and not to an
    // earlier one.
    clearRecentLog();
    click(room, "Menu UI/LevelSelect/Panel/Grid/Level1");
    room.frames(1);
    EXPECT_EQ(room.engine().sceneName(), "Menu");
    EXPECT_EQ(room.stored("CurrentLevel"), 4);
    EXPECT_FALSE(recentLogLines().empty()) << "the failure is logged";
  }
}

namespace {

/// Every name the store could move a bad file to in the next few seconds, taken, so that it
/// cannot move it and must leave it where it is.
std::vector<std::pair<std::string, std::string>> noFreeAsideName() {
  std::vector<std::pair<std::string, std::string>> files;
  const std::time_t now = std::time(nullptr);
  // Four seconds with 1000 names each. The first name of a second is the bare stamp and the next
  // ones end in -2 up to -1000. Stamp format, UTC and numbering have to match the names the store
  // tries, or it would find a free one.
  for (std::time_t t = now; t <= now + 3; ++t) {
    std::tm utc{};
    char stamp[32];
    gmtime_r(&t, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 1; n <= 1000; ++n)
      files.emplace_back("settings.json.corrupt-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : ""), "");
  }
  return files;
}

}  // namespace

TEST(Menu, AnUnreadableSettingsFileIsToldOnTheRunsFirstMenu) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* notice;  // the line shown, if any
    const char* text;
  };
  std::vector<Case> cases = {
      {"no file", {}, nullptr, nullptr},
      {"a good file", {{"settings.json", R"({"format": 1, "ints": {"CurrentLevel": 4}})"}}, nullptr, nullptr},
      {"not JSON", {{"settings.json", "{\"format\": 1, \"ints\": {\"Curr"}}, "SetAside",
       "Your saved progress could not be read and was set aside."},
      {"not movable", noFreeAsideName(), "Blocked",
       "Your saved progress could not be read, and new progress cannot be saved."},
  };
  // Valid JSON, but an array where the good file has an object. It goes to the last row, so the
  // row that blocks every name must stay last. The names are made when the table is built, so this
  // row has to run within the seconds they cover.
  cases.back().files.emplace_back("settings.json", "[]");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_room::Options options;
    // The room does not begin by way of the menu, so the visit made by toMenu is the first of the
    // run, the one that tells.
    options.fromMenu = false;
    options.files = c.files;
    Room room(options);
    toMenu(room);
    // Both lines are checked in each case, so the wrong notice fails as well as a missing one. The
    // null test has to come first, since a string cannot be compared with a null pointer.
    for (const std::string line : {"SetAside", "Blocked"}) {
      const std::string path = "Menu UI/Notice/" + line;
      EXPECT_EQ(active(room, path), c.notice && line == c.notice) << path;
    }
    if (c.notice)
      EXPECT_EQ(room.engine().find(std::string("Menu UI/Notice/") + c.notice)->getComponent<Text>()->text, c.text);
    EXPECT_TRUE(clickable(room, "Menu UI/Play")) << "the notice covers no control";

    // Leaves and returns within the same run, where the notice must not appear again although the
    // room is the same.
    click(room, "Menu UI/Play");
    room.frames(2);
    toMenu(room);
    EXPECT_FALSE(active(room, "Menu UI/Notice/SetAside")) << "told once a run";
    EXPECT_FALSE(active(room, "Menu UI/Notice/Blocked")) << "told once a run";
  }
}

namespace {

/// Pairs of the panel's buttons that overlap or touch on the screen, one line each.
std::string crowded(Room& room, const std::string& panel) {
  std::vector<std::pair<std::string, UiRect>> buttons;
  for (Component* c : room.engine().components()) {
    if (!c->as<Button>() || !c->object().activeInHierarchy()) continue;
    const std::string path = Engine::pathOf(c->object());
    // A test for "starts with". The slash keeps out neighbours with a longer name: "Menu
    // UI/Extras" alone would also match buttons under "Menu UI/ExtrasPanel".
    if (path.rfind(panel + "/", 0) == 0)
      buttons.emplace_back(path, c->object().getComponent<RectTransform>()->screenRect());
  }
  // With fewer than two buttons an empty result would prove nothing.
  EXPECT_GE(buttons.size(), 2u) << panel;
  std::string out;
  // A gap below 2 counts as touching. If one button ends at x 100 and the next starts at 101, 99
  // is less than 100 and they are reported, provided they also meet in y; starting at 102 they
  // stand apart.
  const Vec2 margin(2);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const UiRect& a = buttons[i].second;
      const UiRect& b = buttons[j].second;
      if (glm::all(glm::lessThan(a.min - margin, b.max)) && glm::all(glm::lessThan(b.min - margin, a.max)))
        out += buttons[i].first + " and " + buttons[j].first + "\n";
    }
  return out;
}

}  // namespace

TEST(Menu, AnOpenPanelCoversEveryMenuControlAndItsButtonsStandApart) {
  const std::vector<std::string> controls = {"Play", "Levels", "NewGame", "Music", "Sound", "Extras", "Quit"};
  const struct {
    const char* opener;
    const char* panel;
  } panels[] = {{"Levels", "LevelSelect"}, {"Extras", "ExtrasPanel"}, {"NewGame", "NewGameAsk"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    // A level to continue is needed here, because NewGame is only offered with one and the loop
    // below expects every control to be clickable.
    Room room(with({{"CurrentLevel", 5}, {"Level", 5}}));
    toMenu(room);
    for (const std::string& name : controls)
      ASSERT_TRUE(clickable(room, "Menu UI/" + name)) << name << " with no panel open";
    click(room, std::string("Menu UI/") + p.opener);
    ASSERT_TRUE(active(room, std::string("Menu UI/") + p.panel));
    for (const std::string& name : controls)
      EXPECT_FALSE(clickable(room, "Menu UI/" + name)) << name << " takes a press through the panel";
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(720, 1280)}) {
      SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
      room.engine().system<UiSystem>()->setScreenSize(screen);
      room.frames(1);
      // The rectangles are read after a frame and a canvas sync, so that they belong to this
      // screen size and not to the previous one.
      room.engine().system<UiSystem>()->syncCanvases(room.engine());
      EXPECT_EQ(crowded(room, std::string("Menu UI/") + p.panel), "");
    }
  }
}
