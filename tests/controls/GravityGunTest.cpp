// The gravity gun's on-screen buttons: the attract toggle and its colours, the shoot button that
// releases it, and the pad triggers' repeat guard.

#include <gtest/gtest.h>

#include <memory>

#include "controls/UIVirtualButtonGravityGun.h"
#include "game/GameTypes.h"
#include "platform/app/PlatformSetup.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

// Drives two gravity gun buttons in a bare engine, with no canvas, and reads the result from the
// enable flag and the image colour. Both buttons are the same component told apart by a flag, and
// shoot holds a reference to attract so that it can switch it off. Presses call the pointer
// handlers directly, while trigger holds go through the input system and take effect in a later
// frame.
const Color kGrey{0.72f, 0.72f, 0.72f, 1};
const Color kYellow{0.968f, 0.843f, 0.294f, 1};

struct Gun {
  std::unique_ptr<Engine> engine;
  Ref<UIVirtualButtonGravityGun> attract, shoot;

  Gun() {
    setLogEcho(false);
    engine = std::make_unique<Engine>();
    installPlatform(*engine);
    registerGameTypes(engine->types());
    attract = make("Attract");
    attract->Attract = true;
    shoot = make("Shoot");
    shoot->Shoot = true;
    shoot->_attract = attract;
    engine->frame(1.0 / 60);
  }
  ~Gun() {
    // The engine goes first, so anything it logs while shutting down is still muted.
    engine.reset();
    setLogEcho(true);
  }
  Ref<UIVirtualButtonGravityGun> make(const char* name) {
    ObjectRef o = engine->createObject(name);
    auto b = o->addComponent<UIVirtualButtonGravityGun>();
    b->_btn = o->addComponent<UiImage>();
    b->_btn->color = kGrey;
    return b;
  }
  void press(UIVirtualButtonGravityGun& b) {
    PointerEvent e;
    b.onPointerDown(e);
    b.onPointerUp(e);
  }
};

}  // namespace

TEST(GravityGun, AttractTogglesAndShootReleasesIt) {
  Gun g;
  g.press(*g.attract);
  EXPECT_TRUE(g.attract->_enable);
  EXPECT_EQ(g.attract->_btn->color, kYellow);
  g.press(*g.attract);
  EXPECT_FALSE(g.attract->_enable) << "twice: off again";
  EXPECT_EQ(g.attract->_btn->color, kGrey);

  g.press(*g.attract);
  g.press(*g.shoot);
  EXPECT_FALSE(g.attract->_enable) << "shoot releases attract";
  EXPECT_EQ(g.attract->_btn->color, kGrey);
  EXPECT_EQ(g.shoot->_btn->color, kGrey) << "shoot has no state of its own";
  g.press(*g.shoot);
  EXPECT_FALSE(g.attract->_enable) << "and never turns it on";
}

TEST(GravityGun, AHeldTriggerRepeatsOnlyOnceTheGuardHasRunDown) {
  Gun g;
  g.engine->system<Input>()->post(InputEvent::buttonHold("LeftTrigger", true));
  int toggles = 0;
  bool last = g.attract->_enable;
  // Twelve frames bring the guard from 0.3 to about 0.1, which is not yet below the limit, so the
  // thirteenth repeats. With a first toggle in frame 1 the others fall in 14, 27, 40 and 53, and
  // the next, 66, is past the loop.
  for (int frame = 0; frame < 60; ++frame) {
    g.engine->frame(1.0 / 60);
    if (g.attract->_enable != last) ++toggles;
    last = g.attract->_enable;
  }
  // 0.3 s of guard, repeating once it is below 0.1: every 13 frames of 1/60 s.
  EXPECT_EQ(toggles, 5);
  EXPECT_FALSE(g.shoot->_enable) << "the left trigger is the attract button's";
  // Five toggles from off leave attract on, so the last check sees a real release. The left hold
  // has to end first, or it could toggle attract again while the right trigger is tested.
  g.engine->system<Input>()->post(InputEvent::buttonHold("LeftTrigger", false));
  g.engine->system<Input>()->post(InputEvent::buttonHold("RightTrigger", true));
  g.engine->frame(1.0 / 60);
  g.engine->frame(1.0 / 60);
  EXPECT_FALSE(g.attract->_enable) << "the right trigger shoots, which releases attract";
}
