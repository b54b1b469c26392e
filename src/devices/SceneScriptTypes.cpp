/*
 * Adds the stand-alone scene scripts to the type registry, each under its class name with its
 * public fields and callable operations. Types driven purely by their start and update methods
 * list no operation.
 */
#include "devices/SceneScriptTypes.h"

#include "devices/Playsound.h"
#include "devices/SceneLink.h"
#include "devices/clickToRotate.h"
#include "devices/gameControl.h"
#include "devices/quit.h"
#include "devices/timer.h"
#include "devices/youSpinMeRiseRound_Sketchy.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

using platform::TypeRegistry;

void registerSceneScriptTypes(TypeRegistry& types) {
  types.add<clickToRotate>("clickToRotate").field("selectableTag", &clickToRotate::selectableTag);
  // `win` and `lose` are registered too, but start sets both to false, so a value given beforehand
  // does not last.
  types.add<gameControl>("gameControl")
      .field("pictures", &gameControl::pictures)
      .field("winText", &gameControl::winText)
      .field("loseText", &gameControl::loseText)
      .field("timerText", &gameControl::timerText)
      .field("gameTimer", &gameControl::gameTimer)
      .field("win", &gameControl::win)
      .field("lose", &gameControl::lose);
  // As with gameControl, start clears the two flags; `timerTotal` keeps its configured value.
  types.add<timer>("timer")
      .field("textArea", &timer::textArea)
      .field("timerTotal", &timer::timerTotal)
      .field("stopTimer", &timer::stopTimer)
      .field("playDieAudio", &timer::playDieAudio)
      .field("dieSound", &timer::dieSound)
      .op("LoadMainScreen", &timer::LoadMainScreen);
  types.add<quit>("quit").op("Quit", &quit::Quit);
  types.add<Playsound>("Playsound").op("Clicky", &Playsound::Clicky);
  // Nothing to configure: the speed and axis are fixed in its update.
  types.add<youSpinMeRiseRound_Sketchy>("youSpinMeRiseRound_Sketchy");
  types.add<SceneLink>("SceneLink").field("scene", &SceneLink::scene).op("Load", &SceneLink::Load);
}
