#pragma once

#include "platform/script/ScriptHooks.h"

namespace platform {

/// The script services the engine's own layers provide, looked up in the engine when a command
/// needs them: tap-object through the main camera, click-ui through the screen UI, screenshot
/// through the renderer (windowed runs only), and screen size changes for the UI.
ScriptHooks platformHooks();

/// Where a click on a UI element lands: the centre of its rectangle, or why not (inactive, not
/// interactable, covered by another element that catches taps, off screen, no UI element).
UiClickTarget uiClickTarget(Engine& engine, Object& element);

}  // namespace platform
