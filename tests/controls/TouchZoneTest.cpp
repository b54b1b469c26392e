// The touch zone, added to the level scene's overlay and bound to the bridge's look input: it
// reports the direction of a drag from the touch-down point.

#include <gtest/gtest.h>

#include "controls/Fingers.h"
#include "controls/UIVirtualTouchZone.h"
#include "overlay/PlayerUI.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using level_room::Room;

namespace {

struct Zone {
  Ref<UIVirtualTouchZone> zone;
  Ref<RectTransform> marker;
  ObjectRef follower;
};

/// A zone over the middle of the screen with a marker and a follower, on top of the overlay.
Zone addZone(Room& room) {
  Engine& engine = room.engine();
  ObjectRef overlay = room.core()._playerUI->gameObject();
  ObjectRef o = engine.createObject("Zone", overlay);
  auto rect = o->addComponent<RectTransform>();
  rect->setSizeDelta({600, 400});
  o->addComponent<UiImage>()->color = Color(0.0f);
  Zone z;
  z.zone = o->addComponent<UIVirtualTouchZone>();
  z.zone->containerRect = rect;
  ObjectRef markerObject = engine.createObject("Marker", o);
  z.marker = markerObject->addComponent<RectTransform>();
  z.zone->handleRect = z.marker;
  z.follower = engine.createObject("Follower", overlay);
  z.zone->_handle = z.follower;
  z.zone->touchZoneOutputEvent.listeners.push_back({overlay, "UICanvasControllerInput", "VirtualLookInput", {}});
  return z;
}

}  // namespace

TEST(TouchZone, ADragGivesItsDirectionAndAReleaseResetsTheZone) {
  Room room;
  room.run(0.3);
  Zone z = addZone(room);
  room.frames(1);
  EXPECT_FALSE(z.marker->gameObject()->activeSelf()) << "hidden until touched";
  const float unitsPerPixel = 1.0f / room.core()._playerUI->getComponent<Canvas>()->scaleFactor();
  PelmoraInputs& in = *room.player()._inputs;

  const glm::vec2 press{600, 380};
  fingers::down(room, 0, press);
  room.frames(1);
  EXPECT_TRUE(z.marker->gameObject()->activeSelf());
  // The screen's centre is the zone's pivot.
  const Vec2 pressLocal = (press - glm::vec2(640, 360)) * unitsPerPixel;
  EXPECT_NEAR(glm::length(z.marker->anchoredPosition() - pressLocal), 0.0f, 1e-3f);

  struct Step {
    glm::vec2 fingerPx;
    Vec2 output;
  };
  const Step steps[] = {
      {{630, 420}, {0.6f, 0.8f}},                             // a long drag: its direction
      {{600.3f, 380}, {0.3f * unitsPerPixel, 0.0f}},            // back within a unit: the delta itself
      {{500, 380}, {-1.0f, 0.0f}},
  };
  for (const Step& s : steps) {
    fingers::move(room, 0, s.fingerPx);
    room.frames(1);
    EXPECT_NEAR(in.look.x, s.output.x, 1e-4f) << "finger at " << s.fingerPx.x << "," << s.fingerPx.y;
    EXPECT_NEAR(in.look.y, s.output.y, 1e-4f) << "finger at " << s.fingerPx.x << "," << s.fingerPx.y;
    EXPECT_LT(glm::length(Vec2(z.follower->transform().position()) - s.fingerPx), 1e-3f) << "the follower is at the finger";
  }

  z.zone->invertXOutputValue = true;
  z.zone->magnitudeMultiplier = 2.0f;
  fingers::move(room, 0, {630, 420});
  room.frames(1);
  EXPECT_NEAR(in.look.x, -1.2f, 1e-4f);
  EXPECT_NEAR(in.look.y, 1.6f, 1e-4f);

  fingers::up(room, 0);
  room.frames(1);
  EXPECT_EQ(in.look, Vec2(0.0f));
  EXPECT_FALSE(z.marker->gameObject()->activeSelf());
  EXPECT_EQ(z.marker->anchoredPosition(), Vec2(0.0f));
  EXPECT_LT(glm::length(z.follower->transform().position()), 1e-3f);
}
