#include "game/GameTypes.h"

#include "controls/ControlsTypes.h"
#include "devices/DevicesTypes.h"
#include "devices/SceneScriptTypes.h"
#include "menu/MenuTypes.h"
#include "overlay/OverlayTypes.h"
#include "player/PlayerTypes.h"
#include "state/StateTypes.h"

// Every public field is registered so scene files can set it and template copies carry it; each
// folder lists its own.
void registerGameTypes(platform::TypeRegistry& types) {
  registerStateTypes(types);
  registerPlayerTypes(types);
  registerDevicesTypes(types);
  registerSceneScriptTypes(types);
  registerOverlayTypes(types);
  registerControlsTypes(types);
  registerMenuTypes(types);
}
