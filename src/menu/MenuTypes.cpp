/*
 * Binds the menu folder's two components, Menu and Level, to the string names under which the type
 * registry knows them, their fields and their operations. Each entry pairs a string with a member
 * pointer, so renaming a member in C++ leaves the registered name as it was until the string is
 * edited too.
 */
#include "menu/MenuTypes.h"

#include "menu/Level.h"
#include "menu/Menu.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

void registerMenuTypes(platform::TypeRegistry& types) {
  // The overrides start and onGui are not listed as operations, and tappedFrame_ stays out because
  // it is private run state that begins at -1.
  types.add<Menu>("Menu")
      .field("_lvlBtn", &Menu::_lvlBtn)
      .field("_textContinue", &Menu::_textContinue)
      .field("_textNewGame", &Menu::_textNewGame)
      .field("_audioClick", &Menu::_audioClick)
      .field("_background", &Menu::_background)
      .field("_btn", &Menu::_btn)
      .field("_camera", &Menu::_camera)
      .field("_music", &Menu::_music)
      .field("_sound", &Menu::_sound)
      .field("_btn2", &Menu::_btn2)
      .field("_player", &Menu::_player)
      .field("_player2", &Menu::_player2)
      .field("_win", &Menu::_win)
      .field("_newGame", &Menu::_newGame)
      .field("_noticeSetAside", &Menu::_noticeSetAside)
      .field("_noticeBlocked", &Menu::_noticeBlocked)
      .op("Continue", &Menu::Continue)
      .op("NewGame", &Menu::NewGame)
      .op("Music", &Menu::Music)
      .op("Sound", &Menu::Sound)
      .op("BtnClick", &Menu::BtnClick)
      .op("BtnReset", &Menu::BtnReset);
  types.add<Level>("Level").field("_level", &Level::_level).field("_btn", &Level::_btn).op("Load", &Level::Load);
}
