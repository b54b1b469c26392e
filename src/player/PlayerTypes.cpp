/*
 * Ties the string names of the player components, their fields and their methods to C++ member
 * pointers, so that the registry can look them up by text. One function does it all, with a
 * separate chain for each class: add names the class, field hands over data members and op hands
 * over callable methods. The compiler checks the member pointers but not the strings: renaming a
 * member in its class breaks the build here, while a mistyped string still compiles and registers
 * under the wrong name.
 */
#include "player/PlayerTypes.h"

#include "controls/UICanvasControllerInput.h"
#include "devices/ButtonTrigger.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeRegistry.h"
#include "player/BasicRigidBodyPush.h"
#include "player/FirstPersonController.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "player/PlayerDead.h"
#include "player/Simple.h"
#include "player/Steps.h"
#include "player/r_CharacterCamera.h"
#include "player/r_CharacterConfig.h"
#include "player/r_CharacterMovement.h"

using platform::TypeRegistry;

// Fills the registry passed in and creates no component itself. A member added to one of these
// classes isn't picked up by itself; it needs its own line in the class's chain.
void registerPlayerTypes(TypeRegistry& types) {
  // The state fields and the ops are not interchangeable. Dead returns at once when _dead is
  // already true, so setting the field first yields no body and no respawn; PlayerEnabled is what
  // clears it. Reset and PlayerEnabled also run as delayed calls: a death at 0 s leads to Reset at
  // 0.2 s and to PlayerEnabled at 0.3 s. _startPoint serves ResetPlayer only, as Reset takes its
  // position from Core.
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
  // Writing the jump field differs from calling JumpInput, which also counts calls on level 14:
  // press, release, press, release bring the count from 0 to 4, and the fifth call leaves jump
  // off. _time gates the jump animation, which starts only on the ground and above 0.4 s. _player
  // must be set, because the physics step reads Grounded through it without a null check.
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
      .field("_time", &PelmoraInputs::_time)
      .op("MoveInput", &PelmoraInputs::MoveInput)
      .op("LookInput", &PelmoraInputs::LookInput)
      .op("JumpInput", &PelmoraInputs::JumpInput)
      .op("SprintInput", &PelmoraInputs::SprintInput);
  // Grounded is shared state: the input component and the footsteps read it, and Steps::StepJump
  // sets it to true on the player's own model. FallFalse is part of both ways back to life,
  // PlayerController::Reset and ResetPlayer.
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
      // Private state, for scripts to read.
      .field("_speed", &FirstPersonController::_speed)
      .field("_verticalVelocity", &FirstPersonController::_verticalVelocity)
      .field("_jumpTimeoutDelta", &FirstPersonController::_jumpTimeoutDelta)
      .field("_fallTimeoutDelta", &FirstPersonController::_fallTimeoutDelta)
      .field("deathHeight", &FirstPersonController::deathHeight)
      .op("FallFalse", &FirstPersonController::FallFalse)
      .op("FallZero", &FirstPersonController::FallZero);
  // The order and content of _ragdoll matter to PlayerController::ResetPlayer. Each collider in it
  // needs a Rigidbody on the same object, and entry 0 is the part whose local position is zeroed,
  // so the list may not be empty while Core has a ragdoll camera.
  types.add<r_CharacterConfig>("r_CharacterConfig")
      .field("_ragdoll", &r_CharacterConfig::_ragdoll)
      .field("_steps", &r_CharacterConfig::_steps)
      .field("m_script", &r_CharacterConfig::m_script)
      .field("m_LocalObjects", &r_CharacterConfig::m_LocalObjects)
      .field("_cameraVirtual", &r_CharacterConfig::_cameraVirtual);
  // No op is needed, since the trigger and destroy callbacks do the work. _btn decides which
  // button is released when the body goes; a null one means nothing is released.
  types.add<PlayerDead>("PlayerDead").field("_btn", &PlayerDead::_btn);
  types.add<r_CharacterCamera>("r_CharacterCamera")
      .field("m_CharacterTransform", &r_CharacterCamera::m_CharacterTransform)
      .field("m_CameraTransform", &r_CharacterCamera::m_CameraTransform)
      .field("m_Sensitivity", &r_CharacterCamera::m_Sensitivity)
      .field("m_MouseClampY", &r_CharacterCamera::m_MouseClampY)
      .field("m_MouseX", &r_CharacterCamera::m_MouseX)
      .field("m_MouseY", &r_CharacterCamera::m_MouseY)
      .op("HandleCamera", &r_CharacterCamera::HandleCamera);
  types.add<r_CharacterMovement>("r_CharacterMovement")
      .field("m_CharacterController", &r_CharacterMovement::m_CharacterController)
      .field("m_MovementSpeed", &r_CharacterMovement::m_MovementSpeed)
      .field("m_GravityMultiplier", &r_CharacterMovement::m_GravityMultiplier)
      .field("m_MoveDirection", &r_CharacterMovement::m_MoveDirection)
      .op("HandleMovement", &r_CharacterMovement::HandleMovement);
  types.add<BasicRigidBodyPush>("BasicRigidBodyPush")
      .field("pushLayers", &BasicRigidBodyPush::pushLayers)
      .field("canPush", &BasicRigidBodyPush::canPush)
      .field("strength", &BasicRigidBodyPush::strength);
  // StepSound draws from _stone and StepJump plays _jumpStone. A value given to _anim lasts only
  // if the object has no animator of its own, because start replaces it otherwise.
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
      .field("_anim", &Steps::_anim)
      .op("StepSound", &Steps::StepSound)
      .op("StepJump", &Steps::StepJump);
  // Dead here is not PlayerController's Dead: it stops the move input and restores the rig, where
  // the other kills the player.
  types.add<Simple>("Simple")
      .field("_steps", &Simple::_steps)
      .field("_audio", &Simple::_audio)
      .op("Step", &Simple::Step)
      .op("Dead", &Simple::Dead);
}
