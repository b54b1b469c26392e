#include "player/PlayerController.h"

#include "controls/FpsCamera.h"
#include "controls/WorldPress.h"
#include "devices/ButtonTrigger.h"
#include "overlay/PlayerUI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "player/FirstPersonController.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
constexpr float kRespawnDelay = 0.2f;
constexpr float kControlDelay = 0.1f;
const Vec3 kBodyOffset{0.0f, 1.0f, 0.0f};
/// A body falls face down: its pitch, in degrees (-1.2869883 rad).
const float kBodyPitch = glm::degrees(-1.2869883f);
/// Level 51 counts as finished for a roll of 0..10 out of 0..99.
constexpr int kLuckyRolls = 11;
/// A press counts only when more than this (seconds) has passed since the last counted one.
constexpr float kTapGate = 0.2f;
/// The coin answers a tap from less than this far (units).
constexpr float kCoinReach = 3.0f;
/// Level 11: knocks that open the door.
constexpr int kKnocksToOpen = 3;

void removeBodies(Engine& engine, std::vector<ObjectRef>& bodies) {
  for (ObjectRef& body : bodies) engine.destroy(body);
  bodies.clear();
}
}  // namespace

void PlayerController::start() { Reset(); }

void PlayerController::fixedUpdate() { ++_physicsSteps; }

void PlayerController::update() { _time += engine().time().deltaTime(); }

void PlayerController::onTriggerEnter(Collider& other) {
  // Once per zone and step: the second report comes from the player's other collider.
  if (_zonesStep != _physicsSteps) {
    _zonesStep = _physicsSteps;
    _zonesActed.clear();
  }
  Ref<Collider> zone = other.selfRef<Collider>();
  for (const Ref<Collider>& acted : _zonesActed)
    if (acted == zone) return;
  _zonesActed.push_back(zone);

  Core& core = *Core::I;
  const std::string& tag = other.object().tag;
  if (tag == tags::kDeath) {
    if (!_dead) Dead();
  } else if (tag == tags::kFinish) {
    // A finish zone finishes the level even while the player is dead.
    Finish();
  } else if (tag == tags::kBasket) {
    if (!_dead) releaseSpikes(core._spikeGroup);
  } else if (tag == tags::kBasket2) {
    if (!_dead) releaseSpikes(core._spikeGroup2);
  } else if (tag == tags::kBasket3) {
    if (!_dead) releaseSpikes(core._spikeGroup3);
  } else if (tag == tags::kZone) {
    if (!_dead && core._currentLevel == 18) core._wallUp->setIsKinematic(false);
  } else if (tag == tags::kLastPoint) {
    if (!_dead && core._currentLevel == 49 && core._doorOpen) core.closeDoor();
  }
}

void PlayerController::releaseSpikes(const std::vector<Ref<Rigidbody>>& group) {
  for (const Ref<Rigidbody>& spike : group) spike->setIsKinematic(false);
}

void PlayerController::onGui() {
  // A press that a control took (a button, the stick, an open panel) is that control's alone,
  // and it leaves the gate as it was. The pass runs several times in the frame of a press; the
  // gate lets only the first act.
  if (!worldPress(engine()) || !(_time > kTapGate)) return;
  _time = 0;
  const GuiFacts facts = UiSystem::guiOf(engine());
  const Ray ray = Camera::main(engine())->screenPointToRay(facts.pointerPosition);
  // Taps pass over dead bodies as the player does: a body lying on a button (level 46) must not
  // hide the button from the tap that completes the count.
  const uint32_t overBodies = kDefaultLayers & ~(1u << kBodyLayer);
  std::optional<RaycastHit> hit =
      engine().system<PhysicsSystem>()->raycast(ray.origin, ray.direction, INFINITY, overBodies);
  if (!hit) return;
  Object& h = *hit->object;
  tapped(h);
  logDebug(h.name);
}

void PlayerController::tapped(Object& h) {
  Core& core = *Core::I;
  const int level = core._currentLevel;
  if (h.tag == tags::kPickup) {
    // Level 3: any button presses the main one.
    if (level == 3) {
      core._btn->Click();
    } else if (level == 33 || level == 34 || level == 46) {
      ButtonTrigger& button = *h.getComponent<ButtonTrigger>();
      if (!button._enter || level == 46) button.ClickNoOpen();
    }
  } else if (h.tag == tags::kDoor) {
    if (level != 11) return;
    core._sounds->PlayOneShot(core._knock);
    core._count += 1;
    if (core._count >= kKnocksToOpen && !core._doorOpen) core.openDoor();
  } else if (h.tag == tags::kKeypad) {
    core._keypad->setActive(true);
  } else if (h.tag == tags::kCoin) {
    if (_dead || core._doorOpen) return;
    if (glm::distance(h.transform().position(), transform().position()) >= kCoinReach) return;
    h.getComponent<Animation>()->play();
    core.openDoor();
    core._sounds->PlayOneShot(core._btnClick);
  }
}

void PlayerController::Dead() {
  if (_dead) return;
  _dead = true;
  Core& core = *Core::I;
  core._sounds->PlayOneShot(_death);
  core._player->setActive(false);
  // On level 38 the bodies pile up; elsewhere the room holds at most one.
  if (!core._playerDead.empty() && core._currentLevel != 38) removeBodies(engine(), core._playerDead);

  ObjectRef body = engine().instantiate(core._playerPrefab);
  if (core._currentLevel == 38) body->setLayer(kDefaultLayer);
  body->transform().setPosition(core._player->transform().position() + kBodyOffset);
  const Vec3 heading = core._player->transform().child(0)->transform().eulerAngles();
  body->transform().setRotation(eulerToQuat({kBodyPitch, heading.y, heading.z}));
  core._playerDead.push_back(body);

  // Delayed calls run on the deactivated player too; the respawn switches it back on.
  invoke(calls::kReset, kRespawnDelay);
  core._playerControl->getComponent<CharacterController>()->setEnabled(false);
}

void PlayerController::Reset() {
  Core& core = *Core::I;
  if (core._currentLevel == 15) core.ResetSpikes();
  if (core._currentLevel == 37) {
    // The door of level 37 opens at every respawn and closes 3.3 s later.
    core._doorOpen = true;
    Animation& door = core.doorClips();
    door.setClip(core._doorOpenClip);
    door.play();
    core._time = 0;
  }
  core._player->setActive(true);
  Ref<FirstPersonController> mover = getComponent<FirstPersonController>();
  mover->FallFalse();
  mover->setEnabled(false);
  transform().setPosition(core._startPoint->transform().position());
  _anim->transform().setLocalRotation(kNoRotation);
  _camera->transform().setLocalRotation(angleAxis(glm::degrees(room::kViewPitch), kRight));
  FpsCamera::lookHor = 0.0f;
  core._player->transform().setRotation(kNoRotation);
  invoke(calls::kPlayerEnabled, kControlDelay);
}

void PlayerController::PlayerEnabled() {
  Core& core = *Core::I;
  core._cameraRagdoll->gameObject()->setActive(false);
  core._playerControl->getComponent<CharacterController>()->setEnabled(true);
  getComponent<FirstPersonController>()->setEnabled(true);
  _dead = false;
}

void PlayerController::Finish() {
  Core& core = *Core::I;
  SettingsStore& store = engine().settings();
  const int finished = core._currentLevel;
  if (finished == 51) {
    if (engine().random().range(0, 100) >= kLuckyRolls) {
      core._playerUI->Restart();
      return;
    }
  } else if (finished == 52) {
    core._playerUI->_end->setActive(true);
    store.setInt(keys::kEnd, 1);
    return;
  }

  SaveFile& save = *SaveFile::I;
  save._btn = false;
  save._btn2 = false;
  save._btn3 = false;
  core._currentLevel += 1;
  // A lucky 51 plays 52 without storing it: continuing later means rolling again.
  if (finished != 51) {
    store.setInt(keys::kCurrentLevel, core._currentLevel);
    if (!store.hasKey(keys::kLevel) || store.getInt(keys::kLevel) < core._currentLevel)
      store.setInt(keys::kLevel, core._currentLevel);
  }
  core._doorOpen = false;
  core.Reset();
  core._playerUI->_hintUse = false;
  core._playerUI->HintClose();
  Reset();
  if (!core._playerDead.empty()) removeBodies(engine(), core._playerDead);
  core._door->transform().setLocalPosition(room::kDoorRest);
}

void PlayerController::ResetPlayer() {
  transform().setPosition(_startPoint->transform().position());
  for (const Ref<Collider>& part : _charCfg->_ragdoll) {
    part->getComponent<Rigidbody>()->setIsKinematic(true);
    part->setEnabled(false);
  }
  Ref<FirstPersonController> mover = getComponent<FirstPersonController>();
  mover->FallFalse();
  getComponent<CapsuleCollider>()->setIsTrigger(true);
  mover->setEnabled(true);
  _anim->setEnabled(true);
  if (Core::I->_cameraRagdoll) {
    Core::I->_cameraRagdoll->gameObject()->setActive(false);
    _charCfg->_ragdoll.at(0)->transform().setLocalPosition(Vec3(0.0f));
  }
  _rigidbody->setUseGravity(false);
  _rigidbody->setIsKinematic(true);
  _runAudio->volume = 1.0f;
  transform().setRotation(kNoRotation);
}

void PlayerController::ControllerEnable() { getComponent<FirstPersonController>()->setEnabled(true); }

void PlayerController::AnimRun(bool run) {
  if (run) _anim->transform().setLocalPosition(Vec3(0.0f));
  _anim->setBool("run", run);
}

void PlayerController::AnimJump(bool jump) { _anim->setBool("jump", jump); }
