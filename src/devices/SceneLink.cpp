/*
 * Asks the engine to load the scene named in `scene`.
 */
#include "devices/SceneLink.h"

#include "platform/scene/Engine.h"

void SceneLink::Load() { engine().loadScene(scene); }
