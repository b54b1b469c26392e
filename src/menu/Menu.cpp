#include "menu/Menu.h"

#include "platform/scene/Engine.h"
#include "state/SceneContract.h"

void Menu::Continue() { engine().loadScene(kLevelScene); }
