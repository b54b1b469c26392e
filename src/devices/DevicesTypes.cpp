#include "devices/DevicesTypes.h"

#include "devices/ButtonTrigger.h"
#include "platform/scene/TypeRegistry.h"

void registerDevicesTypes(platform::TypeRegistry& types) {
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
}
