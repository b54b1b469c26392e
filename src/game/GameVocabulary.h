#pragma once

#include "platform/script/Monkey.h"
#include "platform/script/ScriptVocabulary.h"

/// The game's names behind the console's shorthands and gestures: `level` and `door` read Core,
/// `player` reads PlayerController, `stick` and `look` press the on-screen stick and the
/// touch-look area, load-scene clears Core first, teleport moves the object tagged "Player".
platform::ScriptVocabulary gameVocabulary();

/// What the monkey writes before it starts: every level open in the level select, and a random
/// level for Continue, so random play reaches every level.
platform::MonkeyWords gameMonkeyWords();
