// The "Floating stick" option in the game's own level: stored under its own key, it lets the
// thumb land anywhere in the lower left and puts the move stick's base there; the walk still goes
// through the controller bridge; off, the same press is a look.

#include <gtest/gtest.h>

#include "controls/Fingers.h"
#include "controls/FloatingStickOption.h"
#include "controls/UIVirtualJoystick.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/LevelRoom.h"

using namespace platform;
using level_room::Room;

namespace {

const glm::vec2 kThumb{450, 300};  // in the zone, well away from the stick's home
const Vec2 kHome{240, 240};        // the base's centre at rest, canvas units

RectTransform& base(Room& room) {
  return *room.engine().find("Player UI/Controls/Joystick")->getComponent<RectTransform>();
}

}  // namespace

TEST(FloatingStick, TheBaseGoesWhereTheThumbLandsAndTheWalkGoesThroughTheBridge) {
  struct Case {
    const char* name;
    bool stored;
    int level;
  };
  const Case cases[] = {{"on", true, 1}, {"off", false, 1}, {"on, level 9's inversion", true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_room::Options options{.stored = {{"CurrentLevel", c.level}, {"Level", c.level}}};
    if (c.stored) options.stored.push_back({"FloatingStick", 1});
    Room room(options);
    room.run(0.3);
    PelmoraInputs& in = *room.player()._inputs;
    ASSERT_EQ(base(room).anchoredPosition(), kHome);

    fingers::down(room, 0, kThumb);
    room.frames(1);
    if (c.stored) {
      EXPECT_NEAR(glm::length(base(room).anchoredPosition() - Vec2(kThumb) * 1.5f), 0.0f, 1e-2f);
    } else {
      EXPECT_EQ(base(room).anchoredPosition(), kHome);
    }
    fingers::move(room, 0, kThumb + glm::vec2(60, 0));
    room.frames(2);
    const bool inverted = room.engine().find("Player UI/Controls/Joystick")->getComponent<UIVirtualJoystick>()
                              ->invertXOutputValue;
    if (c.stored) {
      EXPECT_EQ(in.move.x > 0.2f, !inverted) << "the walk follows the thumb";
      EXPECT_EQ(in.move.x < -0.2f, inverted);
    } else {
      EXPECT_EQ(in.move, Vec2(0.0f)) << "off: a look, not a walk";
    }
    fingers::up(room, 0);
    room.frames(2);
    EXPECT_EQ(base(room).anchoredPosition(), kHome) << "home again";
    EXPECT_EQ(in.move, Vec2(0.0f));
  }
}

TEST(FloatingStick, TheSettingsSwitchFlipsStoresAndSaysIt) {
  Room room;
  room.run(0.3);
  ObjectRef control = room.engine().find("Player UI/Controls/StickZone");
  Text& caption = *control->getComponent<FloatingStickOption>()->_label;
  EXPECT_EQ(caption.text, "Floating stick off");
  control->getComponent<FloatingStickOption>()->Toggle();
  EXPECT_EQ(room.stored("FloatingStick"), 1);
  EXPECT_EQ(caption.text, "Floating stick on");
  EXPECT_TRUE(room.engine().find("Player UI/Controls/Joystick")->getComponent<UIVirtualJoystick>()->floating);
  control->getComponent<FloatingStickOption>()->Toggle();
  EXPECT_EQ(room.stored("FloatingStick"), 0);
}
