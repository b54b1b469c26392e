#pragma once

// The names and numbers the game's code shares with its two scenes and the settings store.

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

/// Delayed calls, by operation name.
namespace calls {
inline constexpr const char* kPlayerEnabled = "PlayerEnabled";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kFallFalse = "FallFalse";
inline constexpr const char* kFallZero = "FallZero";
inline constexpr const char* kBtnReset = "BtnReset";
inline constexpr const char* kCountMinus = "CountMinus";
}  // namespace calls
