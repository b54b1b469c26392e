#include "overlay/PlayerUI.h"

#include "controls/FpsCamera.h"
#include "overlay/SwitchLook.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/Steps.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
// The level music's full volume is half that of the sounds.
constexpr float kMusicOn = 0.5f;
constexpr float kSoundOn = 1.0f;
constexpr float kThirdDistance = 3.3f;
constexpr float kThirdDamping = 3.0f;
/// The third-person head looks down this much (0.40465456 rad).
const float kThirdPitch = glm::degrees(0.40465456f);
// Local head position that CameraThird restores on the way back to first person.
const Vec3 kFirstPersonHead{0.0f, 1.375f, 0.0f};

/// "Music" and "Sound" store 1 for off; a missing key reads as 0 (on).
bool switchedOff(const SettingsStore& store, const char* key) { return store.getInt(key) == 1; }

// Every link of this chain is dereferenced unchecked, so the player must be fully wired before a
// sound switch is applied.
AudioSource& footsteps() { return *Core::I->_playerControl->_inputs->_steps->_audio; }
AudioSource& doorSource() { return *Core::I->_door->getComponent<AudioSource>(); }
}  // namespace

void PlayerUI::start() {
  AudioSource& music = *SaveFile::I->_music;
  // The music plays on across scene loads, so an unconditional Play would be wrong on a reload. A
  // muted source still gets started, so switching music on later only has to raise the volume.
  if (!music.isPlaying()) music.Play();
  const SettingsStore& store = engine().settings();
  if (switchedOff(store, keys::kMusic)) {
    music.volume = 0.0f;
    showSwitch(*_music, false);
  }
  if (switchedOff(store, keys::kSound)) {
    // The door is muted with the rest: it sounds as it opens and closes.
    setSoundVolumes(0.0f);
    showSwitch(*_sound, false);
  }
}

void PlayerUI::setSoundVolumes(float volume) {
  // The playground has no door.
  if (Core::I->_door) doorSource().volume = volume;
  Core::I->_sounds->volume = volume;
  footsteps().volume = volume;
}

void PlayerUI::Hint() { HintShow(); }

void PlayerUI::HintShow() {
  _skipBtn->setActive(true);
  _hintAsk->setActive(false);
  // Level 1 uses entry 0. The bounds-checked at() throws if the list has no entry for the level.
  _hintList.at(size_t(Core::I->_currentLevel - 1))->setActive(true);
  // From here on HintClose hides only the panel and leaves the view and the skip control up.
  _hintUse = true;
}

void PlayerUI::HintClose() {
  _hintPanel->setActive(false);
  // A revealed hint stays in place for the next opening of the panel.
  if (_hintUse) return;
  _hintAsk->setActive(true);
  _skipBtn->setActive(false);
  for (ObjectRef& view : _hintList) view->setActive(false);
}

void PlayerUI::Sensivity(float value) {
  FpsCamera::Sensitivity = value;
  engine().settings().setFloat(keys::kSensivity, value);
}

void PlayerUI::Settings(bool open) {
  Core& core = *Core::I;
  // On level 41 the count mirrors the panel: 1 while open, 0 once closed.
  if (core._currentLevel == 41) core._count = open ? 1 : 0;
}

void PlayerUI::Music() {
  SettingsStore& store = engine().settings();
  AudioSource& music = *SaveFile::I->_music;
  // The stored value is the state before the press. Stored 1 (off) gives turnOn, volume 0.5 and a
  // new value of 0; stored 0 or no key gives volume 0 and a new value of 1.
  const bool turnOn = store.getInt(keys::kMusic) != 0;
  music.volume = turnOn ? kMusicOn : 0.0f;
  showSwitch(*_music, turnOn);
  store.setInt(keys::kMusic, turnOn ? 0 : 1);
  // Must follow setInt, because the door rule reads both switches from the store.
  openDoorOnLevel16();
}

void PlayerUI::Sound() {
  SettingsStore& store = engine().settings();
  const bool turnOn = store.getInt(keys::kSound) != 0;
  setSoundVolumes(turnOn ? kSoundOn : 0.0f);
  showSwitch(*_sound, turnOn);
  store.setInt(keys::kSound, turnOn ? 0 : 1);
  openDoorOnLevel16();
}

void PlayerUI::openDoorOnLevel16() {
  Core& core = *Core::I;
  if (core._currentLevel != 16 || core._doorOpen) return;
  const SettingsStore& store = engine().settings();
  // Either switch may be the last one turned off; turning one on again does not close the door.
  if (switchedOff(store, keys::kMusic) && switchedOff(store, keys::kSound)) core.openDoor();
}

void PlayerUI::SkipLevel() {
  // "Level" stays: the level select offers the skipped-to level once it is finished.
  engine().settings().setInt(keys::kCurrentLevel, Core::I->_currentLevel + 1);
  engine().destroy(Core::I->gameObject());
  engine().loadScene(kLevelScene);
}

void PlayerUI::Restart() {
  // The flag goes on SaveFile because Core, destroyed next, could not carry it into the reloaded
  // scene.
  if (Core::I->_currentLevel == 48) SaveFile::I->_btn3 = true;
  // Core survives scene loads; it must go so the reloaded scene builds a fresh one.
  engine().destroy(Core::I->gameObject());
  engine().loadScene(kLevelScene);
}

void PlayerUI::Menu() {
  engine().destroy(Core::I->gameObject());
  engine().loadScene(kMenuScene);
}

void PlayerUI::ControllerEnable() {
  Ref<FirstPersonController> mover = Core::I->_player->getComponent<FirstPersonController>();
  mover->FallFalse();
  mover->setEnabled(true);
}

void PlayerUI::CameraThird() {
  Core& core = *Core::I;
  // Either direction of the switch counts, and a door already open is left alone.
  if (core._currentLevel == 32 && !core._doorOpen) core.openDoor();

  PlayerController& player = *core._playerControl;
  Transform& character = player._anim->transform();
  VirtualCamera& rig = *player._charCfg->_cameraVirtual;
  Transform& head = player.player_setup_head->transform();
  const bool third = !_cameraThird;
  // The character's first two children are shown in third person only, so both must exist in this
  // order.
  character.child(0)->setActive(third);
  character.child(1)->setActive(third);
  // Distance 0 puts the camera at the head; third person pulls it back 3.3 and damps its reaction
  // to collisions.
  rig.cameraDistance = third ? kThirdDistance : 0.0f;
  rig.dampingIntoCollision = third ? kThirdDamping : 0.0f;
  rig.dampingFromCollision = third ? kThirdDamping : 0.0f;
  if (third) {
    // Only the tilt changes: the head stays where it is.
    head.setLocalRotation(angleAxis(kThirdPitch, kRight));
  } else {
    head.setLocalPosition(kFirstPersonHead);
    head.setLocalRotation(kNoRotation);
  }
  // Stored last, since third was derived from the old value.
  _cameraThird = third;
}
