/*
 * Turns a press on a look area into motion per frame. The press makes this area the one both look
 * drivers read and records where the finger landed; each update then publishes the finger's latest
 * step, and a release drops the record.
 */
#include "controls/ButtonPointer.h"

#include "controls/FpsCamera.h"
#include "platform/input/Input.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvent.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

void ButtonPointer::Clear() {
  pressed = false;
  touchDist = Vec2(0.0f);
}

void ButtonPointer::onPointerDown(PointerEvent& event) {
  Core& core = *Core::I;
  Ref<ButtonPointer> self = selfRef<ButtonPointer>();
  if (core._btnPointer != self) {
    core._btnPointer = self;
    if (auto driver = core._player->getComponent<FpsCamera>()) driver->fixedtouch = self;
    if (auto driver = core._playerControl->_camera->getComponent<FpsCamera>()) driver->fixedtouch = self;
  }
  // A press ignored here has still claimed the drivers above.
  if (pressed) return;
  pressed = true;
  const Input& input = *engine().system<Input>();
  fingerOldPosition[event.pointerId] = event.pointerId < input.touchCount() ? event.position : input.mousePosition();
}

void ButtonPointer::onPointerUp(PointerEvent& event) {
  pressed = false;
  fingerOldPosition.erase(event.pointerId);
}

void ButtonPointer::update() {
  if (!pressed) {
    touchDist = Vec2(0.0f);
    return;
  }
  for (const Touch& touch : engine().system<Input>()->touches()) {
    auto it = fingerOldPosition.find(touch.fingerId);
    if (it == fingerOldPosition.end()) continue;
    touchDist = touch.position - it->second;
    // Moving the stored position along makes touchDist a step, not the distance from the press: x
    // going 100, 104, 110 gives 4, then 6.
    it->second = touch.position;
  }
}
