#include "menu/Menu.h"

#include "controls/WorldPress.h"
#include "menu/Level.h"
#include "overlay/SwitchLook.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/object/Object.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "state/SaveFile.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
const Vec3 kPushButtonPressed{0.94f, -1.791f, -8.36f};
const Vec3 kPushButtonRest{0.94f, -1.74f, -8.36f};
constexpr float kPushButtonReturn = 0.2f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// A switch of the menu: "Music" or "Sound" stores 1 while off; a missing key reads as on.
void flipSwitch(SettingsStore& store, const char* key, AudioSource& source, UiImage& icon) {
  const bool turnOn = store.getInt(key) != 0;
  source.volume = turnOn ? 1.0f : 0.0f;
  showSwitch(icon, turnOn);
  store.setInt(key, turnOn ? 0 : 1);
}

void unlock(Level& level) {
  Button& button = *level._btn;
  button.setInteractable(true);
  Ref<Graphic> image = button.targetGraphic();
  if (!image) image = button.object().getComponent<Graphic>();
  image->color = kWhite;
  level._level->color = kWhite;
}
}  // namespace

void Menu::start() {
  SettingsStore& store = engine().settings();
  // The level music plays on across scene loads; in the menu only the menu's own plays.
  SaveFile::I->_music->Stop();
  if (store.hasKey(keys::kEnd) && store.getInt(keys::kEnd) == 1) {
    _player->setActive(false);
    _player2->setActive(true);
    _background->clip = _win;
    _background->Play();
  }
  if (store.hasKey(keys::kCurrentLevel)) {
    if (store.getInt(keys::kCurrentLevel) == 35) _btn2->setActive(true);
    _textContinue->setActive(true);
    _textNewGame->setActive(false);
    if (_newGame) _newGame->setActive(true);
  }
  if (store.hasKey(keys::kLevel)) {
    // Entry 0 (level 1) is always open; entry i is level i + 1, open while i < "Level".
    const int reached = store.getInt(keys::kLevel);
    for (size_t i = 1; i < _lvlBtn.size(); ++i)
      if (int(i) < reached) unlock(*_lvlBtn[i]);
  }
  if (store.getInt(keys::kMusic) == 1) {
    _background->volume = 0.0f;
    showSwitch(*_music, false);
  }
  if (store.getInt(keys::kSound) == 1) {
    _audioClick->volume = 0.0f;
    showSwitch(*_sound, false);
  }
  showStoreNotice();
}

void Menu::showStoreNotice() {
  SaveFile& save = *SaveFile::I;
  // The store reads its file once per run, so the news is told once: later menus stay quiet.
  if (save.storeNoticeShown) return;
  save.storeNoticeShown = true;
  const SettingsStore::LoadStatus status = engine().settings().loadStatus();
  if (status == SettingsStore::LoadStatus::SetAside) _noticeSetAside->setActive(true);
  if (status == SettingsStore::LoadStatus::Blocked) _noticeBlocked->setActive(true);
}

void Menu::onGui() {
  // A press on a menu control is that control's alone; the pass runs more than once a frame.
  if (!worldPress(engine()) || tappedFrame_ == engine().time().frameCount()) return;
  tappedFrame_ = engine().time().frameCount();
  const Ray ray = _camera->screenPointToRay(UiSystem::guiOf(engine()).pointerPosition);
  std::optional<RaycastHit> hit = engine().system<PhysicsSystem>()->raycast(ray.origin, ray.direction);
  if (!hit || hit->object->tag != tags::kPickup) return;
  SettingsStore& store = engine().settings();
  if (store.hasKey(keys::kCurrentLevel) && store.getInt(keys::kCurrentLevel) == 28) SaveFile::I->_btn = true;
  _audioClick->Stop();
  _audioClick->Play();
  _btn->transform().setLocalPosition(kPushButtonPressed);
  invoke(calls::kBtnReset, kPushButtonReturn);
}

void Menu::BtnReset() { _btn->transform().setLocalPosition(kPushButtonRest); }

void Menu::Continue() { engine().loadScene(kLevelScene); }

void Menu::NewGame() {
  engine().settings().deleteKey(keys::kCurrentLevel);
  engine().loadScene(kLevelScene);
}

void Menu::Music() { flipSwitch(engine().settings(), keys::kMusic, *_background, *_music); }

void Menu::Sound() { flipSwitch(engine().settings(), keys::kSound, *_audioClick, *_sound); }

void Menu::BtnClick() { SaveFile::I->_btn2 = true; }
