// The in-level overlay in the game's own "Place", driven as a player drives it: clicks on its
// controls and the keys that click them. Switches, the level rules of 16, 32, 41 and 48, the hint
// and skip, the view switch, the end panel, and presses on controls that must not reach the world.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/ButtonPointer.h"
#include "controls/FpsCamera.h"
#include "controls/UIVirtualButton.h"
#include "devices/AnimationEvents.h"
#include "devices/ButtonTrigger.h"
#include "overlay/PlayerUI.h"
#include "overlay/ScreenKit.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/PlayerKit.h"
#include "player/Steps.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/SaveFile.h"

using namespace platform;
using namespace screen_kit;
using level_room::Room;
using player_kit::atLevel;
using player_kit::settle;

namespace {

// Tests build a Room at one level, let it settle, act through keys and the control paths below,
// then read the outcome from PlayerUI, Core, the components a switch drives and the settings
// store. The rules of levels 16, 32, 41 and 48 are also tried on a level without them (15, 7, 40
// and 47), so a rule that spreads to other levels fails too. The settings panel has to be open
// before its switches can be clicked. Restart and skip load the scene again, so scene objects must
// be fetched from the Room afresh afterwards.
const char* const kOptions = "Player UI/HUD/Options";
const char* const kHintButton = "Player UI/HUD/Hint";
const char* const kSettings = "Player UI/SettingsPanel";
const char* const kHintPanel = "Player UI/HintPanel";
// Tints of the switch icons: full white for on, half grey for off.
const Color kOn{1, 1, 1, 1};
const Color kOff{0.5f, 0.5f, 0.5f, 1};

// The keys are appended after those atLevel() sets. For example, stored(7, {{"Level", 9}}) plays
// level 7 with level 9 as the highest reached.
level_room::Options stored(int level, std::initializer_list<std::pair<std::string, int>> keys) {
  level_room::Options options = atLevel(level);
  for (const auto& kv : keys) options.stored.push_back(kv);
  return options;
}

std::string caption(Room& room, const std::string& switchPath) {
  return room.engine().find(switchPath + "/State")->getComponent<Text>()->text;
}

// The references from these two helpers point into the loaded scene, so take them again after a
// restart or a skip.
AudioSource& footsteps(Room& room) { return *room.player()._inputs->_steps->_audio; }
AudioSource& doorSound(Room& room) { return *room.core()._door->getComponent<AudioSource>(); }

// Call this with the panels closed, because Esc closes an open panel. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void openSettings(Room& room) {
  tapKey(room, Key::Escape);
  ASSERT_TRUE(active(room, kSettings)) << "Esc with no panel open opens the settings";
}

}  // namespace

TEST(Overlay, SwitchesStartFromTheStoreAndFlipWithOneClick) {
  // "Music" and "Sound" store 1 for off; 0 and a missing key are on.
  const std::optional<int> storedValues[] = {std::nullopt, 0, 1};
  for (std::optional<int> value : storedValues) {
    SCOPED_TRACE(value ? "stored " + std::to_string(*value) : "missing");
    level_room::Options options = atLevel(2);
    if (value) options.stored.insert(options.stored.end(), {{"Music", *value}, {"Sound", *value}});
    Room room(options);
    settle(room);
    // An empty optional compares unequal to 1, so both a missing key and a stored 0 give on =
    // true, and only a stored 1 gives false.
    const bool on = value != 1;
    PlayerUI& ui = room.overlay();
    AudioSource& music = *room.save()._music;
    EXPECT_TRUE(music.isPlaying()) << "the level music plays, muted or not";
    EXPECT_FLOAT_EQ(music.volume, on ? 0.5f : 0.0f);
    EXPECT_EQ(ui._music->color, on ? kOn : kOff);
    EXPECT_EQ(caption(room, std::string(kSettings) + "/Music"), on ? "Music on" : "Music off");
    EXPECT_FLOAT_EQ(room.core()._sounds->volume, on ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(footsteps(room).volume, on ? 0.6f : 0.0f) << "on: as the scene sets it";
    EXPECT_FLOAT_EQ(doorSound(room).volume, on ? 1.0f : 0.0f) << "the door is muted with the rest";
    EXPECT_EQ(ui._sound->color, on ? kOn : kOff);

    openSettings(room);
    click(room, std::string(kSettings) + "/Music");
    click(room, std::string(kSettings) + "/Sound");
    EXPECT_FLOAT_EQ(music.volume, on ? 0.0f : 0.5f);
    EXPECT_EQ(ui._music->color, on ? kOff : kOn);
    EXPECT_EQ(caption(room, std::string(kSettings) + "/Music"), on ? "Music off" : "Music on");
    EXPECT_EQ(caption(room, std::string(kSettings) + "/Sound"), on ? "Sound off" : "Sound on");
    // Switching on sets all three sources to 1, the footsteps included, although a scene that
    // starts with sound on gives them 0.6. That is why one expected value serves here and not in
    // the checks before the clicks.
    for (AudioSource* source : {room.core()._sounds.get(), &footsteps(room), &doorSound(room)})
      EXPECT_FLOAT_EQ(source->volume, on ? 0.0f : 1.0f);
    // The click writes the key even when it was missing: missing counts as on, the click turns it
    // off, and 1 is stored.
    EXPECT_EQ(room.stored("Music"), on ? 1 : 0);
    EXPECT_EQ(room.stored("Sound"), on ? 1 : 0);
    EXPECT_TRUE(music.isPlaying()) << "the switch changes the volume only";
  }
}

TEST(Overlay, Level16OpensAtTheSecondSwitchAndStaysOpen) {
  Room room(atLevel(16));
  settle(room);
  openSettings(room);
  click(room, std::string(kSettings) + "/Music");
  EXPECT_FALSE(room.core()._doorOpen) << "music off alone";
  click(room, std::string(kSettings) + "/Sound");
  EXPECT_TRUE(room.core()._doorOpen);
  // The clip must be running too, so the door has really been set moving and not just flagged as
  // open.
  EXPECT_TRUE(room.core().doorClips().isPlaying());
  click(room, std::string(kSettings) + "/Music");
  EXPECT_TRUE(room.core()._doorOpen) << "switching one back on leaves the door open";

  // Elsewhere both off opens nothing.
  Room other(atLevel(15));
  settle(other);
  openSettings(other);
  click(other, std::string(kSettings) + "/Music");
  click(other, std::string(kSettings) + "/Sound");
  EXPECT_FALSE(other.core()._doorOpen);
}

TEST(Overlay, TheViewSwitchGoesThirdPersonAndBackAndOpensLevel32OnTheFirstUse) {
  // Level 7 takes the same steps as a control: its view must switch in the same way while its door
  // stays shut.
  for (int level : {32, 7}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room(atLevel(level));
    settle(room);
    PlayerController& player = room.player();
    Transform& head = player.player_setup_head->transform();
    VirtualCamera& rig = *player._charCfg->_cameraVirtual;
    Transform& model = player._anim->transform();
    // Kept from before the first switch, so the later checks can tell a tilt of the head from a
    // shift of it.
    const Vec3 headAt = head.localPosition();
    ASSERT_EQ(headAt, Vec3(0.0f, 1.375f, 0.0f));

    tapKey(room, Key::V);
    EXPECT_TRUE(room.overlay()._cameraThird);
    EXPECT_EQ(room.core()._doorOpen, level == 32);
    EXPECT_TRUE(model.child(0)->activeSelf() && model.child(1)->activeSelf()) << "the character shows";
    EXPECT_FLOAT_EQ(rig.cameraDistance, 3.3f);
    EXPECT_FLOAT_EQ(rig.dampingIntoCollision, 3.0f);
    EXPECT_FLOAT_EQ(rig.dampingFromCollision, 3.0f);
    // The angles are read back from a rotation, so they are compared within a tolerance, unlike
    // the head's position, which must match exactly.
    EXPECT_NEAR(head.localEulerAngles().x, 23.185f, 1e-3f);
    EXPECT_NEAR(head.localEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(head.localPosition(), headAt) << "third person only tilts the head";

    // Back through the settings panel's own switch.
    openSettings(room);
    click(room, std::string(kSettings) + "/View");
    EXPECT_FALSE(room.overlay()._cameraThird);
    EXPECT_FALSE(model.child(0)->activeSelf() || model.child(1)->activeSelf());
    EXPECT_FLOAT_EQ(rig.cameraDistance, 0.0f);
    EXPECT_FLOAT_EQ(rig.dampingIntoCollision, 0.0f);
    EXPECT_FLOAT_EQ(rig.dampingFromCollision, 0.0f);
    EXPECT_EQ(head.localPosition(), Vec3(0.0f, 1.375f, 0.0f));
    // The rotation with no turn, w first: the tilt of 23.185 degrees has to be gone completely,
    // not just reduced.
    EXPECT_EQ(head.localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(room.core()._doorOpen, level == 32) << "later switches leave the door as it is";
  }
}

TEST(Overlay, Level41WalksOnlyWhileTheSettingsPanelIsOpenAndItsPanelLetsTapsThrough) {
  for (int level : {41, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room(atLevel(level));
    settle(room);
    Core& core = room.core();
    // Holds W for 0.4 s and returns the straight distance covered. The frame after the key-up lets
    // the release arrive, so the key is not still held in the steps that follow.
    auto walk = [&] {
      const Vec3 from = room.player().transform().position();
      input(room).post(InputEvent::keyDown(Key::W));
      room.run(0.4);
      input(room).post(InputEvent::keyUp(Key::W));
      room.frames(1);
      return glm::distance(from, room.player().transform().position());
    };
    openSettings(room);
    // On level 41 the count is 1 while the panel is open and returns to 0 when it closes; on level
    // 40 it stays 0 throughout.
    EXPECT_EQ(core._count, level == 41 ? 1 : 0);
    EXPECT_GT(walk(), 0.5f) << "walking with the panel open";

    // A press on the panel's empty part: on 41 it reaches the look area beneath.
    const Vec2 panelCorner = room.engine().find(kSettings)->getComponent<RectTransform>()->screenRect().min + Vec2(20);
    input(room).post(InputEvent::mouseButtonDown(MouseButton::Left, panelCorner));
    room.frames(1);
    // On level 40 the panel keeps the press, so the look area under it must stay unpressed.
    EXPECT_EQ(room.engine().find("Player UI/Controls/Look")->getComponent<ButtonPointer>()->pressed, level == 41);
    input(room).post(InputEvent::mouseButtonUp(MouseButton::Left, panelCorner));
    room.frames(1);

    tapKey(room, Key::Escape);
    EXPECT_FALSE(active(room, kSettings)) << "Esc closes the open panel";
    EXPECT_EQ(core._count, 0);
    if (level == 41) EXPECT_LT(walk(), 0.01f) << "frozen with the panel closed";
  }
}

TEST(Overlay, Level48RestartsWithItsDoorOpenAndOtherRestartsChangeNoFlag) {
  for (int level : {48, 47}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room(atLevel(level));
    settle(room);
    openSettings(room);
    click(room, std::string(kSettings) + "/Restart");
    // Gives the reload time to finish, so the checks below read the new scene.
    room.frames(2);
    EXPECT_EQ(room.core()._currentLevel, level);
    // The flag on SaveFile and the open door go together after the reload: both hold on 48 and
    // neither on 47.
    EXPECT_EQ(room.save()._btn3, level == 48);
    EXPECT_FALSE(room.save()._btn || room.save()._btn2);
    EXPECT_EQ(room.core()._doorOpen, level == 48);
    EXPECT_EQ(room.stored("CurrentLevel"), level) << "a restart stores nothing";
    EXPECT_FALSE(active(room, kSettings)) << "the fresh scene starts with its panels closed";
  }
}

TEST(Overlay, AHintIsAskedForRevealedKeptAfterClosingAndOpensTheSkip) {
  // Level 9 as the highest reached is above both 7 and the 8 that the skip leads to, so a skip
  // that overwrote it would show.
  Room room(stored(7, {{"Level", 9}}));
  settle(room);
  const std::string hint7 = std::string(kHintPanel) + "/Hints/Hint7";
  tapKey(room, Key::H);
  ASSERT_TRUE(active(room, kHintPanel)) << "H opens the hint panel";
  EXPECT_TRUE(active(room, std::string(kHintPanel) + "/Ask"));
  EXPECT_FALSE(active(room, hint7));
  EXPECT_FALSE(active(room, std::string(kHintPanel) + "/Skip"));

  // Closed unrevealed: nothing shows on the next opening but the question.
  tapKey(room, Key::Escape);
  EXPECT_FALSE(active(room, kHintPanel));
  click(room, kHintButton);
  EXPECT_TRUE(active(room, std::string(kHintPanel) + "/Ask"));

  click(room, std::string(kHintPanel) + "/Ask/Reveal");
  EXPECT_TRUE(room.overlay()._hintUse);
  EXPECT_TRUE(active(room, hint7));
  EXPECT_FALSE(active(room, std::string(kHintPanel) + "/Ask"));
  // The hint object can be active with nothing written in it, so the text is checked as well.
  EXPECT_NE(room.engine().find(hint7)->getComponent<Text>()->text, "") << "level 7 has a hint";
  click(room, std::string(kHintPanel) + "/Close");
  click(room, kHintButton);
  EXPECT_TRUE(active(room, hint7)) << "a revealed hint stays for the level";
  EXPECT_TRUE(active(room, std::string(kHintPanel) + "/Skip"));

  // Skip: the next level is stored, and on disk before the scene is loaded again, so a kill
  // right after the skip keeps it; the highest level reached stays.
  click(room, std::string(kHintPanel) + "/Skip");
  EXPECT_EQ(room.core()._currentLevel, 8);
  EXPECT_EQ(room.stored("Level"), 9);
  // A second store opened on the same folder reads what was written to the file. Asking the
  // engine's own store would also pass for a value held only in memory.
  SettingsStore onDisk(room.engine().settings().file().parent_path());
  EXPECT_EQ(onDisk.getInt("CurrentLevel"), 8);
  EXPECT_EQ(onDisk.getInt("Level"), 9);
  EXPECT_FALSE(room.overlay()._hintUse) << "the new level's hint starts hidden";
}

TEST(Overlay, Level52HasNoHintAndItsEndPanelLeadsBackToTheMenu) {
  Room room(atLevel(52));
  settle(room);
  EXPECT_FALSE(active(room, kHintButton));
  tapKey(room, Key::H);
  EXPECT_FALSE(active(room, kHintPanel)) << "no hint, so no skip, on the last level";
  room.player().Finish();
  room.frames(1);
  ASSERT_TRUE(active(room, "Player UI/EndPanel"));
  // The button still exists beneath the panel; what changes is that a click can no longer reach
  // it.
  EXPECT_FALSE(clickable(room, kOptions)) << "the end panel covers the overlay";
  tapKey(room, Key::Escape);
  room.frames(1);
  EXPECT_EQ(room.engine().sceneName(), "Menu");
}

TEST(Overlay, APressOnAControlIsNoTapOnTheWorldBehindIt) {
  // Level 3: a tap on any button presses the main one. The player stands facing it, and three
  // controls in turn cover its place on the screen: the open settings panel, the jump button
  // moved over it, then none (the look area takes the press, which is a world tap).
  Room room(atLevel(3));
  settle(room);
  Core& core = room.core();
  room.player()._firstPerson->setEnabled(false);
  const Vec3 target = core._btn->transform().position() + Vec3(0.0f, 0.1f, 0.0f);
  // The lift of 0.1 is taken off again, so the player is placed at the button's own height, 2.5
  // units from it along negative Z.
  player_kit::placePlayer(room, target + Vec3(0.0f, -0.1f, -2.5f));
  room.frames(1);
  // This one screen point serves all the presses below, so it is right only while the player and
  // the view stay where they are.
  const Vec2 p = onScreen(room, target);

  openSettings(room);
  // Makes sure the panel itself is on top at that point. If one of its controls or nothing lay
  // there, the press below would prove something else.
  ASSERT_EQ(room.engine().system<UiSystem>()->elementAt(room.engine(), p), room.engine().find(kSettings));
  room.run(0.3);
  clickAt(room, p);
  EXPECT_FALSE(core._doorOpen) << "a press on the open panel";
  tapKey(room, Key::Escape);

  ObjectRef jump = room.engine().find("Player UI/Controls/Jump");
  RectTransform& jumpRect = *jump->getComponent<RectTransform>();
  const Vec2 jumpAt = jumpRect.anchoredPosition();
  // The gap is measured in screen pixels, while the anchored position is in canvas units, so it is
  // divided by the scale factor: at a scale of 2, a gap of 100 pixels moves the button 50 units.
  jumpRect.setAnchoredPosition(jumpAt + (p - jumpRect.screenRect().center()) / jumpRect.canvas()->scaleFactor());
  ObjectRef over = room.engine().system<UiSystem>()->elementAt(room.engine(), p);
  ASSERT_EQ(over, jump) << (over ? Engine::pathOf(*over) : "nothing");
  room.run(0.3);
  // Press and release are sent apart because the jump input has to be read while the button is
  // held.
  input(room).post(InputEvent::mouseButtonDown(MouseButton::Left, p));
  room.frames(1);
  EXPECT_TRUE(room.player()._inputs->jump) << "the jump button took the press";
  input(room).post(InputEvent::mouseButtonUp(MouseButton::Left, p));
  room.frames(1);
  EXPECT_FALSE(core._doorOpen) << "a press on the jump button";

  // The control's press left the tap gate open: a world press three frames later counts.
  jumpRect.setAnchoredPosition(jumpAt);
  room.frames(1);
  clickAt(room, p);
  // The same point now opens the door, which shows that the two refused presses were aimed at the
  // button and were stopped by the controls over it.
  EXPECT_TRUE(core._doorOpen) << "a press on the look area is a tap on the world";
}

TEST(Overlay, TheSensitivitySliderShowsTheStoredValueAndStoresEveryChange) {
  Room room(atLevel(5));
  settle(room);
  // Stored by an earlier run; the next load of the level scene reads it.
  room.engine().settings().setFloat("Sensivity", 0.8f);
  openSettings(room);
  click(room, std::string(kSettings) + "/Restart");
  room.frames(2);
  openSettings(room);
  // Taken after the restart, since the slider of the earlier scene went with that scene.
  Slider& slider = *room.overlay()._sensivity;
  EXPECT_FLOAT_EQ(slider.value(), 0.8f) << "the panel opens on the stored value";
  EXPECT_FLOAT_EQ(FpsCamera::Sensitivity, 0.8f);

  // A press at the track's left end: the lowest setting, applied and stored at once.
  const UiRect track = slider.object().getComponent<RectTransform>()->screenRect();
  // Two pixels in from the edge keeps the press on the track, and the value expected there is
  // still exactly the minimum.
  clickAt(room, {track.min.x + 2, track.center().y});
  EXPECT_FLOAT_EQ(slider.value(), slider.minValue);
  EXPECT_FLOAT_EQ(FpsCamera::Sensitivity, slider.minValue);
  EXPECT_FLOAT_EQ(room.engine().settings().getFloat("Sensivity"), slider.minValue);
  EXPECT_LE(slider.minValue, 0.3f) << "the default is on the slider";
  EXPECT_GE(slider.maxValue, 0.3f);
  // The sensitivity is static and outlives the Room, so the default is put back for the tests that
  // run after this one in the same process.
  FpsCamera::Sensitivity = 0.3f;
}

TEST(Overlay, TheSoundSwitchSilencesTheDoorAndTheStepsWhereTheyPlay) {
  // Level 16: switching both off opens the door, whose opening clip sounds on the door's source.
  Room room(atLevel(16));
  settle(room);
  Core& core = room.core();
  // Reached through the component that handles the door's animation events. The assert below
  // compares addresses: if this were another source than the switch sets, a volume of 0 would say
  // nothing about what is heard.
  AudioSource& door = *core._door->getComponent<AnimationEvents>()->_audio;
  AudioSource& steps = footsteps(room);
  ASSERT_EQ(&door, &doorSound(room)) << "the door sounds on the source the switch sets";
  openSettings(room);
  click(room, std::string(kSettings) + "/Music");
  click(room, std::string(kSettings) + "/Sound");
  ASSERT_TRUE(core._doorOpen);
  // Playing and volume are checked separately: muting leaves the sound running at volume 0 and
  // does not keep it from starting.
  EXPECT_TRUE(door.isPlaying()) << "the door's opening sound started";
  EXPECT_FLOAT_EQ(door.volume, 0.0f);
  tapKey(room, Key::Escape);

  input(room).post(InputEvent::keyDown(Key::W));
  bool stepped = false;
  // Looks after every frame and stops at the first step heard, within 60 frames. A single look at
  // the end could fall between two steps.
  for (int i = 0; i < 60 && !stepped; ++i) {
    room.frames(1);
    stepped = steps.isPlaying();
  }
  input(room).post(InputEvent::keyUp(Key::W));
  EXPECT_TRUE(stepped) << "walking sounds its steps";
  EXPECT_FLOAT_EQ(steps.volume, 0.0f);

  openSettings(room);
  click(room, std::string(kSettings) + "/Sound");
  // The switch sets the volume of the sources directly, so it comes back at once, without another
  // step or door movement.
  EXPECT_FLOAT_EQ(door.volume, 1.0f);
  EXPECT_FLOAT_EQ(steps.volume, 1.0f);
}
