#pragma once

// The names and numbers the game's code shares with its two scenes and the settings store.

#include "platform/object/Math.h"

/// Levels are numbered 1 to 52; the overlay's lists indexed by level - 1 cover exactly these.
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 52;

/// Settings-store keys. "Sensivity" is spelled so: stored options use that key.
namespace keys {
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kSensivity = "Sensivity";
inline constexpr const char* kEnd = "End";
/// Options beyond the design's keys; a missing key reads as the default.
/// Captions of the sounds: 1 on (the default), 0 off.
inline constexpr const char* kCaptions = "Captions";
/// The controls card was closed once: 1; missing or 0, it opens at the next start of a level.
inline constexpr const char* kControlsSeen = "ControlsSeen";
/// 1: the move stick's base goes where the thumb lands.
inline constexpr const char* kFloatingStick = "FloatingStick";
}  // namespace keys

/// Scenes, by name.
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kLevelScene = "Place";

/// Tags the code compares.
namespace tags {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kLookTarget = "LensmoorTarget";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kZone = "Zone";
inline constexpr const char* kDeath = "death";
inline constexpr const char* kFinish = "Finish";
inline constexpr const char* kBasket = "basket";
inline constexpr const char* kBasket2 = "basket2";
inline constexpr const char* kBasket3 = "basket3";
inline constexpr const char* kLastPoint = "LastPoint";
inline constexpr const char* kPickup = "Pickup";
inline constexpr const char* kDoor = "Door";
inline constexpr const char* kKeypad = "keypad";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kRotatables = "rotatables";
}  // namespace tags

/// Object names the code looks up or compares.
namespace names {
inline constexpr const char* kPlayerUI = "Player UI";
inline constexpr const char* kSequenceFirst = "1";
inline constexpr const char* kSequenceSecond = "2";
inline constexpr const char* kSequenceLast = "RedButton";
inline constexpr const char* kCharacterMotor = "CharacterMotor";
}  // namespace names

/// Layers: dead bodies lie on 22 (buttons react to it); on level 38 they are put on 0.
inline constexpr int kBodyLayer = 22;
inline constexpr int kDefaultLayer = 0;

/// A local pose the level setup gives an object: position, Euler angles in degrees, uniform scale.
struct LocalPose {
  platform::Vec3 position;
  platform::Vec3 rotation;
  float scale;
};

/// The numbers the level setup writes and the level scene is built around. The scene generator
/// reads them from the type dump, so each is written only here.
namespace room {
inline constexpr float kPlayerRadius = 0.5f;
inline constexpr float kThinPlayerRadius = 0.4f;  // level 47: a head that fits the slot
inline constexpr float kGravity = -40.0f;
inline constexpr float kSprintSpeed = 8.0f;
inline constexpr platform::Vec3 kRoomRotation{0.0f, -90.0f, 0.0f};
/// How far the view looks down at the start and after a respawn (radians).
inline constexpr float kViewPitch = 0.40465456f;
/// The red button in its mount: on the button platform, on the east wall by the start (level 24),
/// upside down at the top of the slot under the high ledge (level 47).
inline constexpr LocalPose kRedButtonBase{{-0.2677342f, -0.8033937f, -8.345613f}, {0.0f, 0.0f, 0.0f}, 1.0f};
inline constexpr LocalPose kRedButtonOnWall{{-3.912f, -1.412f, 0.114f}, {0.0f, 0.0f, -90.0f}, 0.14263f};
inline constexpr LocalPose kRedButtonInSlot{{-0.128f, 2.575f, -7.176f}, {0.0f, 0.0f, -180.0f}, 1.0f};
/// The loose piece of wall at the shaft's rim, in its mount.
inline constexpr platform::Vec3 kLooseWallRest{0.078f, 0.0f, 0.0f};
/// The moon's scale, and on level 50.
inline constexpr float kMoonScale = 3.922226f;
inline constexpr float kBigMoonScale = 8.2f;
/// The exit door's local position, restored after a finish.
inline constexpr platform::Vec3 kDoorRest{4.41f, 2.599f, 0.01f};
/// Seconds an opened door stays open (level 37 asks for a sprint through it).
inline constexpr float kDoorOpenTime = 3.3f;
/// A fall longer than this onto the button presses it on level 7.
inline constexpr float kPressingFall = 3.5f;
}  // namespace room

/// Delayed calls, by operation name.
namespace calls {
inline constexpr const char* kPlayerEnabled = "PlayerEnabled";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kFallFalse = "FallFalse";
inline constexpr const char* kFallZero = "FallZero";
inline constexpr const char* kBtnReset = "BtnReset";
inline constexpr const char* kCountMinus = "CountMinus";
}  // namespace calls
