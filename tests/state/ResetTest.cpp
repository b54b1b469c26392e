// What the level setup leaves, level by level: one walk through the levels in one room, each
// level entered from the one before (so every base step must undo the previous level's case),
// with the props that only play or the overlay change put off their base before each setup. The
// walk runs in the game's own "Place", so every level's setup also proves that the scene sets
// every reference it needs. The expected values are written out, not read from SceneContract.h,
// so a mistyped constant there shows here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "controls/UIVirtualJoystick.h"
#include "devices/ButtonTrigger.h"
#include "overlay/PlayerUI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/LevelRoom.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;
using level_room::Room;

namespace {

using State = std::map<std::string, std::string>;

// Four significant digits hide float noise, so -8.34567 reads "-8.346". Sizes below 0.00005 become
// a plain 0 first; otherwise a tiny negative value would print as "-0" or in exponent form and
// fail a text comparison.
std::string num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", double(std::abs(v) < 5e-5f ? 0.0f : v));
  return text;
}

std::string vec(Vec3 v) { return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")"; }

/// Euler angles rounded to hundredths of a degree, in [0, 360).
std::string angles(Quat q) {
  // Rounding comes before the modulo so that an angle just under a full turn ends as 0: 359.999
  // rounds to 360 and then wraps. In the other order it would stay at 360 and differ from an equal
  // rotation read as 0.
  Vec3 e = quatToEuler(q);
  for (int i = 0; i < 3; ++i) e[i] = std::fmod(std::round(e[i] * 100.0f) / 100.0f, 360.0f);
  return vec(e);
}

std::string onOff(bool on) { return on ? "on" : "off"; }

std::string onOff(ObjectRef o) { return onOff(o->activeSelf()); }

std::string pose(ObjectRef o) {
  const Transform& t = o->transform();
  return vec(t.localPosition()) + " " + angles(t.localRotation()) + " " + vec(t.localScale());
}

/// Everything the level setup writes, as text, so a mismatch names the prop.
State observe(Room& room, std::optional<int> levelBefore) {
  Core& core = room.core();
  PlayerController& player = room.player();
  PlayerUI& ui = room.overlay();
  State s;
  // All lit labels are gathered, not just the first, so a label left on from the previous level
  // shows up as "3 4" instead of passing unseen.
  std::string labels;
  for (size_t i = 0; i < ui._levelText.size(); ++i)
    if (ui._levelText[i]->activeSelf()) labels += (labels.empty() ? "" : " ") + std::to_string(i + 1);
  s["label"] = labels.empty() ? "none" : labels;
  s["fog objects"] = onOff(core._fog) + " " + onOff(core._fog2) + " " + onOff(core._fog3);
  s["fog switch"] = onOff(RenderSettings::of(room.engine()).fog);
  s["controller radius"] = num(core._player->getComponent<CharacterController>()->radius());
  // Either flag alone counts as held, so the setup must clear both to read as released.
  s["main button"] = core._btn->_enter || core._btn->_enterDead ? "held" : "released";
  s["cap"] = vec(core._btn->_button->transform().localPosition());
  s["buttons 2-5"] = onOff(core._btn2) + " " + onOff(core._btn3) + " " + onOff(core._btn4) + " " + onOff(core._btn5);
  s["wall, invisible"] = onOff(core._wall) + " " + onOff(core._invisible);
  s["settings panel"] = onOff(ui._settings->gameObject()) + (ui._settings->catchesTaps ? " catching taps" : " passing taps");
  s["button platform"] = onOff(core._btnPlatform) + " " + angles(core._btnPlatform->transform().localRotation());
  s["platforms"] = onOff(core._platform) + " " + onOff(core._platform2) + " " + onOff(core._platform3) + " " +
                   onOff(core._platform4);
  s["parkour mini, big"] = onOff(core._miniParkour) + " " + onOff(core._bigParkour);
  Animation& door = core.doorClips();
  // The clip assigned to the animation and the clip now playing are recorded apart, as is the open
  // flag. Level 8 depends on this: its door plays the opening clip while the flag still says shut.
  s["door clip"] = door.clip ? door.clip->name : "none";
  s["door"] = std::string(core._doorOpen ? "open" : "shut") + ", playing " +
              (door.isPlaying() ? door.playingClip()->name : "nothing");
  s["door collider"] = onOff(core._door->getComponent<BoxCollider>()->enabled());
  s["red material"] = core._redBtn->material ? core._redBtn->material->name : "none";
  s["red button"] = onOff(core._buttonRed) + " " + pose(core._buttonRed);
  s["jump"] = player._inputs->jump ? "held" : "released";
  s["wall up"] = std::string(core._wallUp->isKinematic() ? "kinematic " : "free ") +
                 vec(core._wallUp->transform().localPosition()) + " " + angles(core._wallUp->transform().localRotation());
  s["lever, keypad, keypad prop"] = onOff(core._lever) + " " + onOff(core._keypad) + " " + onOff(core._keypadObj);
  s["exit wall collider"] = onOff(core._wallExit->getComponent<MeshCollider>()->enabled());
  s["dutch"] = num(player._charCfg->_cameraVirtual->dutch);
  s["gravity"] = num(player._firstPerson->Gravity);
  s["sprint"] = num(player._firstPerson->SprintSpeed);
  s["stick inverted"] = std::string(core._joystick->invertXOutputValue ? "x" : "-") +
                        (core._joystick->invertYOutputValue ? "y" : "-");
  s["finish 2"] = onOff(core._finish2);
  // This is the world rotation, unlike the local ones read for the other props, so a turned parent
  // would show here too.
  s["room"] = angles(core._room->transform().rotation());
  s["scene object"] = vec(core._sceneObj->transform().localScale());
  std::string triggers;
  // One digit per trigger in list order, so a mismatch shows which trigger is wrong as well as how
  // many.
  for (ObjectRef& t : core._triggers) triggers += t->activeSelf() ? "1" : "0";
  s["triggers"] = triggers;
  s["hint control"] = onOff(ui._hint);
  s["count, time"] = std::to_string(core._count) + " " + num(core._time);
  // Both start as true and one spike can turn them false, so a single loose or displaced spike
  // decides the text for the whole group.
  bool kinematic = true, atStart = true;
  for (size_t i = 0; i < core._spikeGroup.size(); ++i) {
    kinematic = kinematic && core._spikeGroup[i]->isKinematic();
    // World positions are compared, so spikes that turn along with a parent count as displaced
    // even though their local positions have not changed.
    atStart = atStart && glm::length(core._spikeGroup[i]->transform().position() - core._spikePos[i]) < 1e-4f;
  }
  s["spikes"] = !kinematic ? "loose" : atStart ? "hanging at start" : "hanging elsewhere";
  std::optional<int> levelAfter;
  if (room.hasStored(keys::kLevel)) levelAfter = room.stored(keys::kLevel);
  // Two empty optionals compare equal, so a key that was missing before and after reads
  // "unchanged". "absent" is left for a key that the setup removed.
  s["stored Level"] = levelAfter == levelBefore ? "unchanged" : levelAfter ? std::to_string(*levelAfter) : "absent";
  return s;
}

/// What the scene itself decides: names, the cap's rest, and what no setup restores.
struct SceneFacts {
  // These values are read from the room before the walk begins, so the expectations follow the
  // scene asset where the setup has no value of its own to restore.
  std::string openClip, capRest, firstMaterial, triggersOff, firstThreeTriggers, fog3, redButtonActive, hint;
  std::string spikesOn25;
  std::string bigParkour;  // as the scene has it, until level 40 switches it on for good
};

SceneFacts factsOf(Room& room) {
  Core& core = room.core();
  SceneFacts f;
  f.openClip = core._doorOpenClip->name;
  f.capRest = vec(core._btn->_startPos);
  f.firstMaterial = core._btnMat.at(0)->name;
  f.triggersOff = std::string(core._triggers.size(), '0');
  // The scene needs at least three triggers here: the subtraction is unsigned and would wrap to a
  // huge length with fewer.
  f.firstThreeTriggers = "111" + std::string(core._triggers.size() - 3, '0');
  f.fog3 = onOff(core._fog3);
  f.redButtonActive = onOff(core._buttonRed);
  f.hint = onOff(room.overlay()._hint);
  f.bigParkour = onOff(core._bigParkour);
  // Spikes hung inside the room turn with it on level 25.
  bool inRoom = false;
  // The walk climbs from the first spike through its parents and ends at the root, whose parent is
  // null. Meeting the room on the way means that turning the room moves the spike. The first spike
  // stands for the whole group.
  for (ObjectRef o = core._spikeGroup.at(0)->gameObject(); o; o = o->transform().parent()) inRoom = inRoom || o == core._room;
  f.spikesOn25 = inRoom ? "hanging elsewhere" : "hanging at start";
  return f;
}

/// Replaces the scene's own values named in braces.
std::string fill(std::string text, const SceneFacts& f) {
  const std::pair<const char*, const std::string*> tokens[] = {
      {"{open}", &f.openClip},           {"{triggers 1-3}", &f.firstThreeTriggers}, {"{big}", &f.bigParkour},
      {"{spikes on 25}", &f.spikesOn25}, {"{red button active}", &f.redButtonActive}, {"{fog3}", &f.fog3}};
  // Each search starts again at the beginning of the text until the token is gone, so a value must
  // not contain its own token or the loop would not end. With an opening clip named DoorOpen,
  // "open, playing {open}" becomes "open, playing DoorOpen".
  for (auto [token, value] : tokens)
    for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, std::strlen(token), *value);
  return text;
}

/// What every setup leaves before its level case (see the rows for the cases).
State base(int level, const SceneFacts& f) {
  // The keys must match those written by observe(). A key missing there makes the comparison
  // throw, and a key missing here would leave that prop unchecked. Levels 0, 52 and 53 have no
  // label.
  return {
      {"label", level >= 1 && level <= 51 ? std::to_string(level) : "none"},
      {"fog objects", "on off " + f.fog3},
      {"fog switch", "off"},
      {"controller radius", "0.5"},
      {"main button", "released"},
      {"cap", f.capRest},
      {"buttons 2-5", "off off off off"},
      {"wall, invisible", "off off"},
      {"settings panel", "off catching taps"},
      {"button platform", "on (0, 0, 0)"},
      {"platforms", "on on on on"},
      {"parkour mini, big", "off " + f.bigParkour},
      {"door clip", f.openClip},
      {"door", "shut, playing nothing"},
      {"door collider", "on"},
      {"red material", f.firstMaterial},
      {"red button", f.redButtonActive + " (-0.2677, -0.8034, -8.346) (0, 0, 0) (1, 1, 1)"},
      {"jump", "released"},
      {"wall up", "kinematic (0.078, 0, 0) (0, 0, 0)"},
      {"lever, keypad, keypad prop", "off off off"},
      {"exit wall collider", "on"},
      {"dutch", "0"},
      {"gravity", "-40"},
      {"sprint", "8"},
      {"stick inverted", "--"},
      {"finish 2", "off"},
      {"room", "(0, 270, 0)"},
      {"scene object", "(3.922, 3.922, 3.922)"},
      {"triggers", f.triggersOff},
      {"hint control", f.hint},
      {"count, time", "0 0"},
      {"spikes", "hanging at start"},
      {"stored Level", "unchanged"},
  };
}

/// Undoes what play, the overlay and the devices change, so the base steps have work to do.
void disturb(Room& room) {
  // Each value written here differs from the base text, so a setup that skipped the matching step
  // would fail on that prop even in a row with no changes of its own.
  Core& core = room.core();
  core._count = 7;
  core._time = 2.5f;
  core._btn->_enter = true;
  core._btn->_enterDead = true;
  core._btn->_button->transform().setLocalPosition({0, 0.06f, 0});
  core._keypad->setActive(true);
  room.overlay()._settings->gameObject()->setActive(true);
  core._btnPlatform->transform().setLocalRotation(eulerToQuat({0, 0, 40}));
  core._redBtn->material = core._btnMat.at(2);
  room.player()._inputs->jump = true;
  core._wallUp->setIsKinematic(false);
  core._wallUp->transform().setLocalPosition({1, -2, 0.5f});
  core._wallUp->transform().setLocalRotation(eulerToQuat({10, 20, 30}));
  // Loosening and moving one spike is enough, as observe() reports the group as hanging only when
  // all of them hang.
  core._spikeGroup.at(0)->setIsKinematic(false);
  core._spikeGroup.at(0)->transform().setPosition({5, 0.2f, 5});
  // With the animation stopped first, a clip found playing afterwards was started by this setup
  // and is not left over from the previous level.
  core.doorClips().stop();
  SaveFile& save = room.save();
  // Clearing the flags keeps a press set for one row from reaching later ones. A row that needs a
  // press sets it in its prepare step, which runs after this.
  save._btn = save._btn2 = save._btn3 = false;
}

struct Row {
  // A row lists only the props that differ from the base state; the test lays them over base() and
  // expects all the others at their base values.
  int level;
  State changes;
  std::function<void(Room&)> prepare = {};
  const char* note = "";
};

void storeInt(Room& room, const char* key, std::optional<int> value) {
  // An empty optional deletes the key, because a key that is missing and a key that holds a number
  // are separate cases for the rows.
  if (value) room.engine().settings().setInt(key, *value);
  else room.engine().settings().deleteKey(key);
}

const char* const kRedButton24 = "{red button active} (-3.912, -1.412, 0.114) (0, 0, 270) (0.1426, 0.1426, 0.1426)";
const char* const kDoorOpened = "open, playing {open}";

}  // namespace

TEST(LevelSetup, EachLevelGetsTheBaseStateAndOnlyItsOwnCase) {
  // The order matters, since each row starts from what the one before left. Level 52 comes last,
  // after 53, because it switches the hint control and the red button off and the third fog on,
  // and no base step undoes those; a row after it would not match the facts taken at the start.
  const Row rows[] = {
      {0, {}, {}, "below the game: base state only"},
      {1, {}},
      {2, {}},
      {3, {}},
      {4, {{"dutch", "180"}}},
      {5, {}},
      {6, {{"gravity", "-3"}}},
      {7, {}},
      {8, {{"door", "shut, playing {open}"}}, {}, "the door swings open without the flag"},
      {9, {{"stick inverted", "xy"}}},
      {10, {{"sprint", "3"}}},
      {11, {}},
      {12, {{"finish 2", "on"}}},
      {13, {{"door collider", "off"}}},
      {14, {}},
      {15, {{"triggers", "{triggers 1-3}"}}},
      {16, {}, [](Room& r) {
         // A stored 1 stands for switched off. With the sound key deleted only the music is off,
         // and the door must stay shut; the next row stores 1 for both and the door opens.
         storeInt(r, keys::kMusic, 1);
         storeInt(r, keys::kSound, std::nullopt);
       },
       "only the music off"},
      {16, {{"door", kDoorOpened}}, [](Room& r) {
         storeInt(r, keys::kMusic, 1);
         storeInt(r, keys::kSound, 1);
       },
       "music and sound off"},
      {17, {{"exit wall collider", "off"}}},
      {18, {}},
      {19, {}},
      {20, {{"dutch", "90"}}},
      {21, {}},
      {22, {}},
      {23, {{"sprint", "50"}}},
      {24, {{"red button", kRedButton24}}},
      {25, {{"room", "(0, 270, 180)"}, {"spikes", "{spikes on 25}"}}, {},
       "entered from 24: the red button is back; spikes hung in the room turn with it"},
      {26, {}},
      {27, {{"fog switch", "on"}}},
      {28, {}, {}, "menu button not pressed"},
      {28, {{"door", kDoorOpened}}, [](Room& r) { r.save()._btn = true; }, "menu button pressed"},
      {29, {{"lever, keypad, keypad prop", "off off on"}}},
      {30, {{"stored Level", "31"}}, [](Room& r) { storeInt(r, keys::kLevel, std::nullopt); }, "no Level stored"},
      {30, {{"stored Level", "31"}}, [](Room& r) { storeInt(r, keys::kLevel, 30); }, "Level 30 stored"},
      {30, {}, [](Room& r) { storeInt(r, keys::kLevel, 45); }, "Level 45 stored"},
      {31, {{"lever, keypad, keypad prop", "on off off"}}},
      {32, {}},
      {33, {{"buttons 2-5", "on off off off"}}},
      {34, {{"buttons 2-5", "on on off off"}}},
      {35, {}, {}, "menu's extra button not pressed"},
      {35, {{"door", kDoorOpened}}, [](Room& r) { r.save()._btn2 = true; }, "menu's extra button pressed"},
      {36, {}},
      {37, {{"door", kDoorOpened}}},
      {38, {{"platforms", "off off on on"}}},
      {39, {{"platforms", "off off off off"}, {"parkour mini, big", "on {big}"}}},
      {40, {{"platforms", "off off off off"}, {"button platform", "off (0, 0, 0)"}, {"parkour mini, big", "off on"},
            {"door", kDoorOpened}}},
      {41, {{"settings panel", "off passing taps"}},
       {}, "entered from 40: platforms back, the big course stays, the door shut"},
      {42, {{"wall, invisible", "off on"}}},
      {43, {{"wall, invisible", "on off"}}},
      {44, {{"buttons 2-5", "off off on on"}}},
      {45, {}},
      {46, {}},
      {47, {{"controller radius", "0.4"}, {"red button", "{red button active} (-0.128, 2.575, -7.176) (0, 0, 180) (1, 1, 1)"}}},
      {48, {}, {}, "entered from 47: radius 0.5 again; no restart"},
      {48, {{"door", kDoorOpened}}, [](Room& r) { r.save()._btn3 = true; },
       "restarted"},
      {49, {}},
      {50, {{"scene object", "(8.2, 8.2, 8.2)"}, {"fog objects", "off on {fog3}"}}},
      {51, {}},
      {53, {}, {}, "above the game: base state only"},
      {52, {{"red button", "off (-0.2677, -0.8034, -8.346) (0, 0, 0) (1, 1, 1)"}, {"fog objects", "off off on"},
            {"door", kDoorOpened}, {"hint control", "off"}},
       {}, "no label"},
  };
  Room room;
  // The facts have to be taken before the first disturb(), which moves the cap and would change
  // what the room shows.
  SceneFacts facts = factsOf(room);
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level) + (*row.note ? std::string(": ") + row.note : ""));
    // The order is disturb, prepare, read the stored level, clear the log, then enter. Preparing
    // first would let disturb() wipe the flags that a row has just set.
    disturb(room);
    if (row.prepare) row.prepare(room);
    std::optional<int> levelBefore;
    // The level is read after the prepare step, so only a write by the setup counts as a change.
    // On level 30, a stored 30 or no value becomes 31, while a stored 45 reads "unchanged".
    if (room.hasStored(keys::kLevel)) levelBefore = room.stored(keys::kLevel);
    // Lines logged by earlier rows or by the preparation would otherwise be taken for a failure of
    // this setup.
    clearRecentLog();
    room.enter(row.level);
    EXPECT_TRUE(recentLogLines().empty()) << "the setup failed: " << recentLogLines().front();
    State expected = base(row.level, facts);
    for (const auto& [prop, value] : row.changes) {
      // A misspelt prop name in a row stops here with a clear message, before the assignment below
      // could add it as a new entry.
      ASSERT_TRUE(expected.count(prop)) << "no prop " << prop;
      expected[prop] = fill(value, facts);
    }
    const State actual = observe(room, levelBefore);
    // Props are compared one by one, so a failing level reports each wrong prop by name and the
    // walk still goes on to the next level.
    for (const auto& [prop, value] : expected) EXPECT_EQ(actual.at(prop), value) << prop;
    // No base step takes the big course away again.
    if (row.level == 40) facts.bigParkour = "on";
  }
}

TEST(LevelSetup, AMissingReferenceStopsTheSetupAtItsStep) {
  // The setup checks nothing: the engine's guard logs the failure and the later steps are skipped.
  Room room;
  room.frames(1);
  Core& core = room.core();
  core._keypad->setActive(true);   // the base state hides it just before the exit wall
  core._count = 4;                 // the closing steps would clear it
  room.player()._firstPerson->Gravity = -3.0f;  // the base state sets -40 just after the exit wall
  core._wallExit = nullptr;        // the base state turns the exit wall's collider back on
  // The setup is called directly from the test here, so the exception reaches the test instead of
  // ending in the engine's log.
  EXPECT_THROW(room.enter(3), NullReference);
  // The keypad step lies just before the missing reference and the gravity step just after it, so
  // the two checks together pin down where the setup stopped.
  EXPECT_FALSE(core._keypad->activeSelf()) << "steps before the missing reference took effect";
  EXPECT_EQ(room.player()._firstPerson->Gravity, -3.0f) << "nothing after it ran";
  EXPECT_EQ(core._count, 4) << "not even the closing steps";
}
