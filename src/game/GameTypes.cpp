#include "game/GameTypes.h"

#include "controls/ControlsTypes.h"
#include "menu/Menu.h"
#include "player/PlayerTypes.h"
#include "state/StateTypes.h"

#include "controls/ButtonPointer.h"
#include "controls/FpsCamera.h"
#include "controls/UICanvasControllerInput.h"
#include "controls/UIVirtualJoystick.h"
#include "devices/ButtonTrigger.h"
#include "overlay/Ads.h"
#include "overlay/PlayerUI.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/PlayerDead.h"
#include "player/Steps.h"
#include "player/r_CharacterConfig.h"
#include "state/Core.h"
#include "state/SaveFile.h"

using platform::TypeRegistry;

namespace {

// Every public field is registered so scene files can set it and template copies carry it.

void registerDevicesAndOverlay(TypeRegistry& types) {
  types.add<ButtonTrigger>("ButtonTrigger")
      .field("_enter", &ButtonTrigger::_enter)
      .field("_time", &ButtonTrigger::_time)
      .field("_startPos", &ButtonTrigger::_startPos)
      .field("_button", &ButtonTrigger::_button)
      .field("_click", &ButtonTrigger::_click)
      .field("_enterDead", &ButtonTrigger::_enterDead)
      .op("Click", &ButtonTrigger::Click)
      .op("ClickNoOpen", &ButtonTrigger::ClickNoOpen)
      .op("BtnReset", &ButtonTrigger::BtnReset)
      .op("CountMinus", &ButtonTrigger::CountMinus)
      .op("Exit", &ButtonTrigger::Exit);
  types.add<PlayerUI>("PlayerUI")
      .field("_cameraThird", &PlayerUI::_cameraThird)
      .field("_levelText", &PlayerUI::_levelText)
      .field("_music", &PlayerUI::_music)
      .field("_sound", &PlayerUI::_sound)
      .field("_settings", &PlayerUI::_settings)
      .field("_sensivity", &PlayerUI::_sensivity)
      .field("_hint", &PlayerUI::_hint)
      .field("_hintList", &PlayerUI::_hintList)
      .field("_hintAsk", &PlayerUI::_hintAsk)
      .field("_hintPanel", &PlayerUI::_hintPanel)
      .field("_skipBtn", &PlayerUI::_skipBtn)
      .field("_hintUse", &PlayerUI::_hintUse)
      .field("_end", &PlayerUI::_end)
      .op("HintClose", &PlayerUI::HintClose)
      .op("Restart", &PlayerUI::Restart);
  types.add<Ads>("Ads").field("videoFinished", &Ads::videoFinished);
}

}  // namespace

void registerGameTypes(TypeRegistry& types) {
  registerStateTypes(types);
  registerPlayerTypes(types);
  registerDevicesAndOverlay(types);
  registerControlsTypes(types);
  registerMenuTypes(types);
}
