// The level setup of Core: one room, 52 arrangements.

#include "state/Core.h"

#include "controls/UIVirtualJoystick.h"
#include "devices/ButtonTrigger.h"
#include "overlay/PlayerUI.h"
#include "platform/anim/Animation.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/r_CharacterConfig.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {

void setPose(ObjectRef object, const LocalPose& pose) {
  Transform& t = object->transform();
  t.setLocalPosition(pose.position);
  t.setLocalRotation(eulerToQuat(pose.rotation));
  t.setLocalScale(Vec3(pose.scale));
}
}  // namespace

void Core::Reset() {
  // Counted first: a setup stopped by a missing reference still ends the level before it.
  ++_setups;
  resetBase();
  resetLevelCase();
  resetClosing();
}

// Every step below brings back what some level case changes. Any missing reference stops the
// whole setup at that step (the engine logs it), so the scene must set them all.
void Core::resetBase() {
  for (ObjectRef& label : _playerUI->_levelText) label->setActive(false);
  // Level 52 shows no label, nor does a number outside the game (which then still gets the whole
  // base state); a label list too short for a level of the game stops the setup here.
  if (_currentLevel >= kFirstLevel && _currentLevel < kLastLevel)
    _playerUI->_levelText.at(size_t(_currentLevel - 1))->setActive(true);

  _fog->setActive(true);
  _fog2->setActive(false);
  _player->getComponent<CharacterController>()->setRadius(room::kPlayerRadius);
  _btn->_enterDead = false;
  _btn4->setActive(false);
  _btn5->setActive(false);
  _wall->setActive(false);

  _playerUI->_settings->gameObject()->setActive(false);
  _invisible->setActive(false);
  _playerUI->_settings->catchesTaps = true;

  _btnPlatform->setActive(true);
  _miniParkour->setActive(false);
  _platform->setActive(true);
  _platform2->setActive(true);
  _platform3->setActive(true);
  _platform4->setActive(true);

  doorClips().setClip(_doorOpenClip);
  _btnPlatform->transform().setLocalRotation(kNoRotation);
  _redBtn->material = _btnMat.at(0);
  // A jump or a walk held at the finish does not carry into the next level (keys and the pad
  // are fed again on the next frame).
  _playerControl->_inputs->jump = false;
  _playerControl->_inputs->move = Vec2(0.0f);

  _wallUp->setIsKinematic(true);
  _wallUp->transform().setLocalPosition(room::kLooseWallRest);
  _wallUp->transform().setLocalRotation(kNoRotation);

  _btn2->setActive(false);
  _btn3->setActive(false);
  _lever->setActive(false);
  _keypad->setActive(false);
  _keypadObj->setActive(false);
  _wallExit->getComponent<MeshCollider>()->setEnabled(true);

  _playerControl->_charCfg->_cameraVirtual->dutch = 0.0f;
  _playerControl->_firstPerson->Gravity = room::kGravity;
  _joystick->invertXOutputValue = false;
  _joystick->invertYOutputValue = false;
  _playerControl->_firstPerson->SprintSpeed = room::kSprintSpeed;

  _finish2->setActive(false);
  _door->getComponent<BoxCollider>()->setEnabled(true);
  _room->transform().setRotation(eulerToQuat(room::kRoomRotation));
  setPose(_buttonRed, room::kRedButtonBase);
  _sceneObj->transform().setLocalScale(Vec3(room::kMoonScale));
  RenderSettings::of(engine()).fog = false;

  _wallUp->setIsKinematic(true);
  _time = 0;
  for (ObjectRef& extra : _triggers) extra->setActive(false);
  ResetSpikes();
}

void Core::resetLevelCase() {
  SettingsStore& store = engine().settings();
  switch (_currentLevel) {
    case 4: _playerControl->_charCfg->_cameraVirtual->dutch = 180.0f; break;
    case 6: _playerControl->_firstPerson->Gravity = -3.0f; break;
    // The door swings open without the flag; a press then closes it for good.
    case 8: doorClips().play(); break;
    case 9:
      _joystick->invertXOutputValue = true;
      _joystick->invertYOutputValue = true;
      break;
    case 10: _playerControl->_firstPerson->SprintSpeed = 3.0f; break;
    case 12: _finish2->setActive(true); break;
    case 13: _door->getComponent<BoxCollider>()->setEnabled(false); break;
    case 15:
      for (size_t i = 0; i < 3; ++i) _triggers.at(i)->setActive(true);
      break;
    case 16:
      if (store.getInt(keys::kMusic) == 1 && store.getInt(keys::kSound) == 1) openDoor();
      break;
    case 17: _wallExit->getComponent<MeshCollider>()->setEnabled(false); break;
    case 20: _playerControl->_charCfg->_cameraVirtual->dutch = 90.0f; break;
    case 23: _playerControl->_firstPerson->SprintSpeed = 50.0f; break;
    case 24:
      setPose(_buttonRed, room::kRedButtonOnWall);
      break;
    case 25: _room->transform().setRotation(eulerToQuat({0.0f, -90.0f, 180.0f})); break;
    case 27: RenderSettings::of(engine()).fog = true; break;
    case 28:
      if (SaveFile::I->_btn) openDoor();
      break;
    case 29: _keypadObj->setActive(true); break;
    case 30:
      // Level 31 becomes selectable in the menu once level 30 has been set up.
      if (store.getInt(keys::kLevel) <= 30) store.setInt(keys::kLevel, 31);
      break;
    case 31: _lever->setActive(true); break;
    case 33: _btn2->setActive(true); break;
    case 34:
      _btn2->setActive(true);
      _btn3->setActive(true);
      break;
    case 35:
      if (SaveFile::I->_btn2) openDoor();
      break;
    case 37: openDoor(); break;
    case 38:
      _platform->setActive(false);
      _platform2->setActive(false);
      break;
    case 39:
      _platform->setActive(false);
      _platform2->setActive(false);
      _platform3->setActive(false);
      _platform4->setActive(false);
      _miniParkour->setActive(true);
      break;
    case 40:
      _btnPlatform->setActive(false);
      _platform->setActive(false);
      _platform2->setActive(false);
      _platform3->setActive(false);
      _platform4->setActive(false);
      _bigParkour->setActive(true);
      openDoor();
      break;
    // Touches pass through the open settings panel to the controls beneath it.
    case 41: _playerUI->_settings->catchesTaps = false; break;
    case 42: _invisible->setActive(true); break;
    case 43: _wall->setActive(true); break;
    case 44:
      _btn4->setActive(true);
      _btn5->setActive(true);
      break;
    case 47:
      _player->getComponent<CharacterController>()->setRadius(room::kThinPlayerRadius);
      setPose(_buttonRed, room::kRedButtonInSlot);
      break;
    case 48:
      if (SaveFile::I->_btn3) openDoor();
      break;
    case 50:
      _sceneObj->transform().setLocalScale(Vec3(room::kBigMoonScale));
      _fog->setActive(false);
      _fog2->setActive(true);
      break;
    case 52:
      _buttonRed->setActive(false);
      _fog->setActive(false);
      _fog3->setActive(true);
      openDoor();
      _playerUI->_hint->setActive(false);
      break;
    default: break;
  }
}

void Core::resetClosing() {
  _btn->Exit();
  // A clip the level case started keeps playing; this only readies the next opening.
  doorClips().setClip(_doorOpenClip);
  _count = 0;
}
