#include "game/GameTypes.h"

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
void registerState(TypeRegistry& types) {
  types.add<Core>("Core")
      .field("_player", &Core::_player)
      .field("_playerControl", &Core::_playerControl)
      .field("_cameraRagdoll", &Core::_cameraRagdoll)
      .field("_playerUI", &Core::_playerUI)
      .field("_joystickImage", &Core::_joystickImage)
      .field("_btnPointer", &Core::_btnPointer)
      .field("_door", &Core::_door)
      .field("_button", &Core::_button)
      .field("_doorOpen", &Core::_doorOpen)
      .field("_startPoint", &Core::_startPoint)
      .field("_playerPrefab", &Core::_playerPrefab)
      .field("_playerDead", &Core::_playerDead)
      .field("_textLevel", &Core::_textLevel)
      .field("_sounds", &Core::_sounds)
      .field("_btnClick", &Core::_btnClick)
      .field("_btnPassword", &Core::_btnPassword)
      .field("_error", &Core::_error)
      .field("_currentLevel", &Core::_currentLevel)
      .field("_count", &Core::_count)
      .field("_btn", &Core::_btn)
      .field("_mainCamera", &Core::_mainCamera)
      .field("_doorOpenClip", &Core::_doorOpenClip)
      .field("_doorClose", &Core::_doorClose)
      .field("_joystick", &Core::_joystick)
      .field("_finish2", &Core::_finish2)
      .field("_spikeGroup", &Core::_spikeGroup)
      .field("_spikePos", &Core::_spikePos)
      .field("_spikePos2", &Core::_spikePos2)
      .field("_spikePos3", &Core::_spikePos3)
      .field("_spikeGroup2", &Core::_spikeGroup2)
      .field("_spikeGroup3", &Core::_spikeGroup3)
      .field("_triggers", &Core::_triggers)
      .field("_wallExit", &Core::_wallExit)
      .field("_wallUp", &Core::_wallUp)
      .field("_buttonRed", &Core::_buttonRed)
      .field("_room", &Core::_room)
      .field("_redBtn", &Core::_redBtn)
      .field("_btnMat", &Core::_btnMat)
      .field("_keypad", &Core::_keypad)
      .field("_keypadObj", &Core::_keypadObj)
      .field("_lever", &Core::_lever)
      .field("_btn2", &Core::_btn2)
      .field("_btn3", &Core::_btn3)
      .field("_time", &Core::_time)
      .field("_knock", &Core::_knock)
      .field("_btnPlatform", &Core::_btnPlatform)
      .field("_platform", &Core::_platform)
      .field("_platform2", &Core::_platform2)
      .field("_platform3", &Core::_platform3)
      .field("_platform4", &Core::_platform4)
      .field("_miniParkour", &Core::_miniParkour)
      .field("_bigParkour", &Core::_bigParkour)
      .field("_invisible", &Core::_invisible)
      .field("_wall", &Core::_wall)
      .field("_btn4", &Core::_btn4)
      .field("_btn5", &Core::_btn5)
      .field("_sceneObj", &Core::_sceneObj)
      .field("_fog", &Core::_fog)
      .field("_fog2", &Core::_fog2)
      .field("_fog3", &Core::_fog3)
      .op("Reset", &Core::Reset)
      .op("ResetSpikes", &Core::ResetSpikes);
  types.add<SaveFile>("SaveFile")
      .field("_btn", &SaveFile::_btn)
      .field("_btn2", &SaveFile::_btn2)
      .field("_btn3", &SaveFile::_btn3)
      .field("_ad", &SaveFile::_ad)
      .field("_music", &SaveFile::_music);
}

void registerPlayer(TypeRegistry& types) {
  types.add<PlayerController>("PlayerController")
      .field("_death", &PlayerController::_death)
      .field("_sound", &PlayerController::_sound)
      .field("_jump", &PlayerController::_jump)
      .field("_runAudio", &PlayerController::_runAudio)
      .field("_dead", &PlayerController::_dead)
      .field("player_setup_head", &PlayerController::player_setup_head)
      .field("_fall", &PlayerController::_fall)
      .field("_rigidbody", &PlayerController::_rigidbody)
      .field("_camera", &PlayerController::_camera)
      .field("_inputControl", &PlayerController::_inputControl)
      .field("_inputs", &PlayerController::_inputs)
      .field("_startPoint", &PlayerController::_startPoint)
      .field("_anim", &PlayerController::_anim)
      .field("_charCfg", &PlayerController::_charCfg)
      .field("_firstPerson", &PlayerController::_firstPerson)
      .op("Reset", &PlayerController::Reset)
      .op("PlayerEnabled", &PlayerController::PlayerEnabled)
      .op("Dead", &PlayerController::Dead)
      .op("Finish", &PlayerController::Finish)
      .op("ResetPlayer", &PlayerController::ResetPlayer)
      .op("ControllerEnable", &PlayerController::ControllerEnable)
      .op("AnimRun", &PlayerController::AnimRun)
      .op("AnimJump", &PlayerController::AnimJump);
  types.add<PelmoraInputs>("PelmoraInputs")
      .field("move", &PelmoraInputs::move)
      .field("look", &PelmoraInputs::look)
      .field("jump", &PelmoraInputs::jump)
      .field("sprint", &PelmoraInputs::sprint)
      .field("analogMovement", &PelmoraInputs::analogMovement)
      .field("cursorLocked", &PelmoraInputs::cursorLocked)
      .field("cursorInputForLook", &PelmoraInputs::cursorInputForLook)
      .field("_player", &PelmoraInputs::_player)
      .field("_steps", &PelmoraInputs::_steps)
      .field("_time", &PelmoraInputs::_time);
  types.add<FirstPersonController>("FirstPersonController")
      .field("MoveSpeed", &FirstPersonController::MoveSpeed)
      .field("SprintSpeed", &FirstPersonController::SprintSpeed)
      .field("RotationSpeed", &FirstPersonController::RotationSpeed)
      .field("SpeedChangeRate", &FirstPersonController::SpeedChangeRate)
      .field("JumpHeight", &FirstPersonController::JumpHeight)
      .field("Gravity", &FirstPersonController::Gravity)
      .field("JumpTimeout", &FirstPersonController::JumpTimeout)
      .field("FallTimeout", &FirstPersonController::FallTimeout)
      .field("Grounded", &FirstPersonController::Grounded)
      .field("GroundedOffset", &FirstPersonController::GroundedOffset)
      .field("GroundedRadius", &FirstPersonController::GroundedRadius)
      .field("GroundLayers", &FirstPersonController::GroundLayers)
      .field("LensmoorCameraTarget", &FirstPersonController::LensmoorCameraTarget)
      .field("TopClamp", &FirstPersonController::TopClamp)
      .field("BottomClamp", &FirstPersonController::BottomClamp)
      .field("lastYPosition", &FirstPersonController::lastYPosition)
      .field("fallHeight", &FirstPersonController::fallHeight)
      .field("lastYTravelDistance", &FirstPersonController::lastYTravelDistance)
      .field("_controller", &FirstPersonController::_controller)
      .field("_checkJump", &FirstPersonController::_checkJump)
      .field("_groundZ", &FirstPersonController::_groundZ)
      .field("_speedBoost", &FirstPersonController::_speedBoost)
      .op("FallFalse", &FirstPersonController::FallFalse)
      .op("FallZero", &FirstPersonController::FallZero);
  types.add<r_CharacterConfig>("r_CharacterConfig")
      .field("_ragdoll", &r_CharacterConfig::_ragdoll)
      .field("_steps", &r_CharacterConfig::_steps)
      .field("m_script", &r_CharacterConfig::m_script)
      .field("m_LocalObjects", &r_CharacterConfig::m_LocalObjects)
      .field("_cameraVirtual", &r_CharacterConfig::_cameraVirtual);
  types.add<PlayerDead>("PlayerDead").field("_btn", &PlayerDead::_btn);
  types.add<Steps>("Steps")
      .field("_ground", &Steps::_ground)
      .field("_wood", &Steps::_wood)
      .field("_water", &Steps::_water)
      .field("_stone", &Steps::_stone)
      .field("_metall", &Steps::_metall)
      .field("_audio", &Steps::_audio)
      .field("_jumpGround", &Steps::_jumpGround)
      .field("_jumpStone", &Steps::_jumpStone)
      .field("_jumpWood", &Steps::_jumpWood)
      .field("_jumpMetall", &Steps::_jumpMetall)
      .field("_jumpWater", &Steps::_jumpWater)
      .field("_jumpBuff", &Steps::_jumpBuff)
      .field("_radius", &Steps::_radius)
      .field("_high", &Steps::_high)
      .field("_distance", &Steps::_distance)
      .field("_trail", &Steps::_trail)
      .field("_wings", &Steps::_wings)
      .field("_waterCol", &Steps::_waterCol)
      .field("_anim", &Steps::_anim);
}

void registerDevicesAndOverlay(TypeRegistry& types) {
  types.add<ButtonTrigger>("ButtonTrigger")
      .field("_enter", &ButtonTrigger::_enter)
      .field("_time", &ButtonTrigger::_time)
      .field("_startPos", &ButtonTrigger::_startPos)
      .field("_button", &ButtonTrigger::_button)
      .field("_click", &ButtonTrigger::_click)
      .field("_enterDead", &ButtonTrigger::_enterDead)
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

void registerControls(TypeRegistry& types) {
  types.add<UIVirtualJoystick>("UIVirtualJoystick")
      .field("containerRect", &UIVirtualJoystick::containerRect)
      .field("handleRect", &UIVirtualJoystick::handleRect)
      .field("joystickRange", &UIVirtualJoystick::joystickRange)
      .field("magnitudeMultiplier", &UIVirtualJoystick::magnitudeMultiplier)
      .field("invertXOutputValue", &UIVirtualJoystick::invertXOutputValue)
      .field("invertYOutputValue", &UIVirtualJoystick::invertYOutputValue)
      .field("_joystick", &UIVirtualJoystick::_joystick)
      .field("_move", &UIVirtualJoystick::_move)
      .field("joystickOutputEvent", &UIVirtualJoystick::joystickOutputEvent);
  types.add<FpsCamera>("FpsCamera").field("fixedtouch", &FpsCamera::fixedtouch);
  types.add<ButtonPointer>("ButtonPointer")
      .field("touchDist", &ButtonPointer::touchDist)
      .field("pressed", &ButtonPointer::pressed);
  types.add<UICanvasControllerInput>("UICanvasControllerInput")
      .field("sprintCheck", &UICanvasControllerInput::sprintCheck)
      .field("pelmoraInputs", &UICanvasControllerInput::pelmoraInputs);
}

}  // namespace

void registerGameTypes(TypeRegistry& types) {
  registerState(types);
  registerPlayer(types);
  registerDevicesAndOverlay(types);
  registerControls(types);
}
