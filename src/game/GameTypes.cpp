#include "game/GameTypes.h"

void registerGameTypes(platform::TypeRegistry&) {}
