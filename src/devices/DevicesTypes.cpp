/*
 * Ties component names, fields and operations to strings in the type registry, chaining the calls
 * on the entry that `add` returns. The compiler checks the member pointers but not the strings
 * beside them, so renaming a member in C++ leaves its registered name as it was.
 */
#include "devices/DevicesTypes.h"

#include "devices/AnimationEvents.h"
#include "devices/ButtonTrigger.h"
#include "devices/LevelPlace.h"
#include "devices/LevelProps.h"
#include "devices/LightRepeater.h"
#include "devices/keypad.h"
#include "platform/render/MeshRenderer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

void registerDevicesTypes(platform::TypeRegistry& types) {
  // BtnReset and CountMinus are listed because ButtonTrigger reaches them through a delayed
  // `invoke`, not a direct call.
  types.add<ButtonTrigger>("ButtonTrigger")
      .field("_enter", &ButtonTrigger::_enter)
      .field("_time", &ButtonTrigger::_time)
      .field("_startPos", &ButtonTrigger::_startPos)
      .field("_button", &ButtonTrigger::_button)
      .field("_click", &ButtonTrigger::_click)
      .field("_enterDead", &ButtonTrigger::_enterDead)
      .op("Click", &ButtonTrigger::Click)
      .op("ClickNoOpen", &ButtonTrigger::ClickNoOpen)
      .op("BtnReset", &ButtonTrigger::BtnReset)
      .op("CountMinus", &ButtonTrigger::CountMinus)
      .op("Exit", &ButtonTrigger::Exit);
  // As a field, `curPassword` can differ from its default for each scene; ValueEntered is what the
  // panel's keys call.
  types.add<keypad>("keypad")
      .field("objectToEnable", &keypad::objectToEnable)
      .field("curPassword", &keypad::curPassword)
      .field("input", &keypad::input)
      .field("displayText", &keypad::displayText)
      .field("keypadScreen", &keypad::keypadScreen)
      .op("ValueEntered", &keypad::ValueEntered);
  types.add<AnimationEvents>("AnimationEvents")
      .field("_audio", &AnimationEvents::_audio)
      .field("_open", &AnimationEvents::_open)
      .field("_close", &AnimationEvents::_close)
      .op("DoorOpen", &AnimationEvents::DoorOpen)
      .op("DoorClose", &AnimationEvents::DoorClose);
  types.add<LevelProps>("LevelProps")
      .field("_levels", &LevelProps::_levels)
      .field("_objects", &LevelProps::_objects);
  // The home pose and `_moved` stay out: they are private run-time state, and LevelPlace::start
  // captures the pose itself.
  types.add<LevelPlace>("LevelPlace")
      .field("_levels", &LevelPlace::_levels)
      .field("_object", &LevelPlace::_object)
      .field("_there", &LevelPlace::_there);
  types.add<LightRepeater>("LightRepeater")
      .field("_source", &LightRepeater::_source)
      .field("_lamps", &LightRepeater::_lamps);
}
