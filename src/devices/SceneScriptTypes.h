#pragma once

namespace platform {
class TypeRegistry;
}

/// Registers the stand-alone scene scripts: clickToRotate, gameControl, timer, quit, Playsound,
/// youSpinMeRiseRound_Sketchy, SceneLink.
void registerSceneScriptTypes(platform::TypeRegistry& types);
