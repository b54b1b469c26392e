#include "game/GameVocabulary.h"

#include "state/SceneContract.h"

platform::ScriptVocabulary gameVocabulary() {
  platform::ScriptVocabulary words;
  words.level = {"Core", "_currentLevel"};
  words.doorOpen = {"Core", "_doorOpen"};
  words.playerDead = {"PlayerController", "_dead"};
  words.moveStickType = "UIVirtualJoystick";
  words.moveStickBaseField = "containerRect";
  words.lookAreaType = "ButtonPointer";
  // Core survives scene loads until the overlay destroys it before loading one; so does a script.
  words.levelStateTypes = {"Core"};
  words.playerTag = tags::kPlayer;
  return words;
}

platform::MonkeyWords gameMonkeyWords() {
  platform::MonkeyWords words;
  words.openingSettings = {{keys::kLevel, kLastLevel}};
  words.randomStartKey = keys::kCurrentLevel;
  words.lowest = kFirstLevel;
  words.highest = kLastLevel;
  return words;
}
