#include "menu/Menu.h"

#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "state/SceneContract.h"

void Menu::Continue() { engine().loadScene(kLevelScene); }

void registerMenuTypes(platform::TypeRegistry& types) { types.add<Menu>("Menu").op("Continue", &Menu::Continue); }
