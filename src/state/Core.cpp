#include "state/Core.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
/// Level 26: the red light steps once more than this has gathered (seconds).
constexpr float kRedLightPeriod = 1.0f;
constexpr int kRedLightColours = 3;
/// Level 36: degrees per second about the platform's own z axis.
constexpr float kPlatformSpin = 300.0f;
}  // namespace

void Core::awake() {
  I = selfRef<Core>();
  if (_playground) {
    // No level number, so no level's rule (they all test for one) and no stored progress.
    _currentLevel = 0;
    return;
  }
  SettingsStore& store = engine().settings();
  if (store.hasKey(keys::kCurrentLevel)) {
    const int stored = store.getInt(keys::kCurrentLevel);
    // A hand-edited or damaged store must not send list indices (level - 1) out of range.
    _currentLevel = std::clamp(stored, kFirstLevel, kLastLevel);
    if (_currentLevel != stored)
      logLine("stored CurrentLevel " + std::to_string(stored) + " is outside " + std::to_string(kFirstLevel) +
              ".." + std::to_string(kLastLevel) + "; playing level " + std::to_string(_currentLevel));
  }
  engine().dontDestroyOnLoad(gameObject());
}

void Core::start() {
  if (_playground) return;
  captureSpikes();
  Reset();
}

void Core::onDestroy() {
  if (I.get() == this) I = nullptr;
}

void Core::update() {
  const float dt = engine().time().deltaTime();
  switch (_currentLevel) {
    case 26: stepRedLight(dt); break;
    case 33: openAtCount(2); break;
    case 34:
    case 46: openAtCount(3); break;
    case 36: spinPlatform(dt); break;
    case 37: closeDoorLater(dt); break;
    default: break;
  }
}

Animation& Core::doorClips() const { return *_door->getComponent<Animation>(); }

void Core::openDoor() {
  _doorOpen = true;
  doorClips().play();
}

void Core::closeDoor() {
  _doorOpen = false;
  Animation& clips = doorClips();
  clips.setClip(_doorClose);
  clips.play();
}

void Core::captureSpikes() {
  for (const Ref<Rigidbody>& spike : _spikeGroup) _spikePos.push_back(spike->transform().position());
  for (const Ref<Rigidbody>& spike : _spikeGroup2) _spikePos2.push_back(spike->transform().position());
  for (const Ref<Rigidbody>& spike : _spikeGroup3) _spikePos3.push_back(spike->transform().position());
}

void Core::ResetSpikes() {
  for (auto* group : {&_spikeGroup, &_spikeGroup2, &_spikeGroup3})
    for (const Ref<Rigidbody>& spike : *group) spike->setIsKinematic(true);
  // Only the position goes back: a spike keeps the rotation it tumbled into.
  const std::pair<std::vector<Ref<Rigidbody>>*, std::vector<Vec3>*> groups[] = {
      {&_spikeGroup, &_spikePos}, {&_spikeGroup2, &_spikePos2}, {&_spikeGroup3, &_spikePos3}};
  for (auto [group, positions] : groups)
    for (size_t i = 0; i < group->size(); ++i) (*group)[i]->transform().setPosition(positions->at(i));
}

void Core::stepRedLight(float dt) {
  _time += dt;
  if (_time <= kRedLightPeriod) return;
  _count = _count + 1 >= kRedLightColours ? 0 : _count + 1;
  _redBtn->material = _btnMat.at(size_t(_count));
  // What gathered beyond the period is dropped, so a long frame steps once.
  _time = 0;
}

void Core::openAtCount(int needed) {
  if (_doorOpen) return;
  if (_count >= needed) openDoor();
}

void Core::spinPlatform(float dt) {
  Transform& platform = _btnPlatform->transform();
  platform.setLocalRotation(platform.localRotation() * angleAxis(kPlatformSpin * dt, kForward));
}

void Core::closeDoorLater(float dt) {
  // _time keeps growing after the close, so the door closes once per opening.
  _time += dt;
  if (_time > room::kDoorOpenTime && _doorOpen) closeDoor();
}
