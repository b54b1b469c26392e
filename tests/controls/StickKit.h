#pragma once

// A stick of the second family on its own overlay canvas, in a headless engine with the game's
// types; pointer events go straight to the stick.

#include <memory>

#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace stick_kit {

using namespace platform;

/// A stick of type T, its 300-unit base centred on the screen; the canvas scales by 2/3, so the
/// base's radius is 100 pixels around (640, 360).
template <class T>
struct Stick {
  std::unique_ptr<Engine> engine;
  Ref<T> stick;
  Ref<RectTransform> base;

  Stick() {
    setLogEcho(false);
    engine = std::make_unique<Engine>();
    installPlatform(*engine);
    registerGameTypes(engine->types());
    ObjectRef root = engine->createObject("Canvas");
    root->addComponent<Canvas>()->setMatchWidthOrHeight(0.5f);
    ObjectRef area = engine->createObject("Area", root);
    auto rect = area->addComponent<RectTransform>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    ObjectRef bg = engine->createObject("Base", area);
    base = bg->addComponent<RectTransform>();
    base->setSizeDelta({300, 300});
    ObjectRef knob = engine->createObject("Knob", bg);
    knob->addComponent<RectTransform>()->setSizeDelta({100, 100});
    stick = area->addComponent<T>();
    stick->background = base;
    stick->handle = knob->getComponent<RectTransform>();
    engine->frame(1.0 / 60);
  }
  ~Stick() {
    engine.reset();
    setLogEcho(true);
  }
  /// Presses at (or drags to) `pixels` from the base's centre.
  void press(Vec2 pixels) {
    PointerEvent e;
    e.position = Vec2(640, 360) + pixels;
    stick->onPointerDown(e);
  }
  void drag(Vec2 pixels) {
    PointerEvent e;
    e.position = Vec2(640, 360) + pixels;
    stick->onDrag(e);
  }
  void release() {
    PointerEvent e;
    stick->onPointerUp(e);
  }
  Vec2 knob() const { return stick->handle->anchoredPosition(); }
};

}  // namespace stick_kit
