// The keypad of level 29 in the game's own room: the panel opens on a press on the prop and a
// release, its keys type through ValueEntered, and the code is checked every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devices/keypad.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/script/PlatformHooks.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerKit.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

constexpr const char* kPanel = "Player UI/KeypadPanel";

/// Level 29 with the player standing still in front of the keypad, looking at it.
struct KeypadRoom {
  Room room{atLevel(29)};
  keypad& pad;
  KeypadRoom() : pad(*room.engine().find("Props/Keypad")->getComponent<keypad>()) {
    settle(room);
    room.player()._firstPerson->setEnabled(false);
    placePlayer(room, {2.6f, 0.0f, 8.0f});
    room.player()._camera->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    room.frames(1);
  }

  ObjectRef panel() { return room.engine().find(kPanel); }
  std::string display() {
    return room.engine().find(std::string(kPanel) + "/Screen/Display")->getComponent<Text>()->text;
  }
  bool soundPlaying() { return room.core()._sounds->isPlaying(); }
  Vec2 propOnScreen() {
    const Vec3 s = Camera::main(room.engine())->worldToScreenPoint(pad.transform().position());
    return {s.x, s.y};
  }
  void down(Vec2 at) { input(room).post(InputEvent::mouseButtonDown(MouseButton::Left, at)); }
  void up(Vec2 at) { input(room).post(InputEvent::mouseButtonUp(MouseButton::Left, at)); }

  /// A press on the prop and its release, one frame apart.
  void tapProp() {
    down(propOnScreen());
    room.frames(1);
    up(propOnScreen());
    room.frames(1);
  }
  /// A click on one of the panel's keys ("Key4", "KeyC", "KeyQ"), where a player would tap it.
  void key(const std::string& name) {
    Object& element = *room.engine().find(std::string(kPanel) + "/" + name);
    const UiClickTarget target = uiClickTarget(room.engine(), element);
    ASSERT_TRUE(target.pointPx) << name << ": " << target.why;
    down(*target.pointPx);
    room.frames(1);
    up(*target.pointPx);
    room.frames(1);
  }
  /// Lets every tone end (the error tone is the longest, 0.45 s).
  void quiet() { room.run(0.5); }
};

int logged(const std::string& line) {
  const std::vector<std::string> lines = recentLogLines();
  return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST(Keypad, OpensOnAPressOnThePropFollowedByAReleaseAnywhere) {
  {
    KeypadRoom k;
    k.down(k.propOnScreen());
    k.room.frames(1);
    EXPECT_TRUE(k.pad.keypadScreen);
    k.up({5.0f, 5.0f});
    k.room.frames(1);
    EXPECT_TRUE(k.panel()->activeSelf()) << "released in a corner of the screen";
    EXPECT_FALSE(k.pad.keypadScreen);
  }
  {
    KeypadRoom k;
    k.down({640.0f, 80.0f});  // the floor
    k.room.frames(1);
    k.up(k.propOnScreen());
    k.room.frames(1);
    EXPECT_FALSE(k.pad.keypadScreen);
    EXPECT_FALSE(k.panel()->activeSelf()) << "only the press has to land on the prop";
  }
}

TEST(Keypad, APressOnAScreenControlOverThePropLeavesItShut) {
  KeypadRoom k;
  ObjectRef settings = k.room.engine().find("Player UI/SettingsPanel");
  settings->setActive(true);
  // The panel, or one of its controls, takes the press.
  ObjectRef over = k.room.engine().system<UiSystem>()->elementAt(k.room.engine(), k.propOnScreen());
  while (over && over != settings) over = over->transform().parent();
  ASSERT_EQ(over, settings) << "the open settings panel covers the prop";
  k.tapProp();
  EXPECT_FALSE(k.pad.keypadScreen);
  EXPECT_FALSE(k.panel()->activeSelf()) << "neither the prop nor the player's tap opened it";
}

TEST(Keypad, TheCodeOpensTheDoorClosesThePanelAndIsLoggedOnce) {
  KeypadRoom k;
  k.tapProp();
  ASSERT_TRUE(k.panel()->activeSelf());
  clearRecentLog();
  for (const char* d : {"Key4", "Key8"}) {
    k.key(d);
    EXPECT_TRUE(k.soundPlaying()) << d << " sounds its tone";
    k.quiet();
  }
  EXPECT_EQ(k.display(), "48");
  EXPECT_FALSE(k.room.core()._doorOpen);
  k.key("Key1");
  EXPECT_TRUE(k.room.core()._doorOpen);
  EXPECT_EQ(k.room.core().doorClips().playingClip()->name, "DoorOpen");
  EXPECT_FALSE(k.panel()->activeSelf());
  EXPECT_EQ(k.display(), "");
  EXPECT_EQ(k.pad.input, "");
  k.room.run(0.5);
  EXPECT_EQ(logged("Correct Password!"), 1);

  // Typed again with the door open: the panel closes, the door clip is not played again.
  k.tapProp();
  k.room.run(1.0);
  ASSERT_FALSE(k.room.core().doorClips().isPlaying());
  for (const char* d : {"Key4", "Key8", "Key1"}) k.key(d);
  EXPECT_FALSE(k.panel()->activeSelf());
  EXPECT_FALSE(k.room.core().doorClips().isPlaying());
  EXPECT_TRUE(k.room.core()._doorOpen);
  EXPECT_EQ(logged("Correct Password!"), 2);
}

TEST(Keypad, WrongEntriesAreClearedSilentlyOrWithTheErrorAtFourCharacters) {
  KeypadRoom k;
  k.tapProp();
  for (const char* d : {"Key1", "Key2", "Key3"}) k.key(d);
  k.quiet();
  EXPECT_EQ(k.display(), "123") << "three wrong characters give no feedback yet";
  k.key("Key9");
  EXPECT_EQ(k.display(), "");
  EXPECT_EQ(k.pad.input, "");
  k.room.run(0.3);
  EXPECT_TRUE(k.soundPlaying()) << "the error tone outlasts the key tone";
  EXPECT_TRUE(k.panel()->activeSelf()) << "the panel stays open";
  k.quiet();

  k.key("Key7");
  k.quiet();
  k.key("KeyC");
  EXPECT_FALSE(k.soundPlaying()) << "clearing is silent";
  EXPECT_EQ(k.display(), "");
  EXPECT_TRUE(k.panel()->activeSelf());

  k.key("Key4");
  k.key("Key8");
  k.key("KeyQ");
  EXPECT_FALSE(k.panel()->activeSelf());
  EXPECT_EQ(k.display(), "");
  EXPECT_EQ(k.pad.input, "");
  EXPECT_FALSE(k.room.core()._doorOpen);

  // A bound key may pass more than one character: it is typed whole.
  k.pad.ValueEntered("48");
  EXPECT_EQ(k.pad.input, "48");
  k.pad.ValueEntered("1");
  k.room.frames(1);
  EXPECT_TRUE(k.room.core()._doorOpen);
}

TEST(Keypad, DesktopKeysTypeOnlyWhileThePanelIsOpen) {
  KeypadRoom k;
  auto press = [&](Key key) {
    input(k.room).post(InputEvent::keyDown(key));
    k.room.frames(1);
    input(k.room).post(InputEvent::keyUp(key));
    k.room.frames(1);
  };
  press(Key::Digit4);
  EXPECT_EQ(k.pad.input, "") << "the panel is closed";

  k.tapProp();
  press(Key::Digit7);
  press(Key::Digit4);
  EXPECT_EQ(k.display(), "74");
  press(Key::Backspace);
  EXPECT_EQ(k.display(), "");
  press(Key::Digit4);
  press(Key::Escape);
  EXPECT_FALSE(k.panel()->activeSelf());
  EXPECT_EQ(k.pad.input, "");

  // One key a frame, as fast as the keyboard goes: the code is taken at the frame after its last
  // key, before the next key can spoil it.
  k.tapProp();
  for (Key key : {Key::Digit4, Key::Digit8, Key::Digit1, Key::Digit9}) press(key);
  EXPECT_TRUE(k.room.core()._doorOpen);
  EXPECT_FALSE(k.panel()->activeSelf());
  EXPECT_EQ(k.pad.input, "");
}
