#include "menu/MenuTypes.h"

#include "menu/Menu.h"
#include "platform/scene/TypeRegistry.h"

void registerMenuTypes(platform::TypeRegistry& types) { types.add<Menu>("Menu").op("Continue", &Menu::Continue); }
