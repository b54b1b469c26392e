// The zones the player walks into, in the game's own room: each tag's effect, its level and its
// test of `_dead`, with everything else in the room left as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

// Checks trigger zones by comparing two snapshots of a room. For each row of a case table, the
// test builds a room at the row's level, sets the door and dead flags, takes a snapshot and lets
// the row's effect edit that copy into the expected result. It then puts the player in the zone,
// runs two frames and compares a second snapshot with the copy. Because equality covers every
// field, a change the row did not predict fails too.
struct RoomState {
  int level = 0;
  bool dead = false;
  bool spikes1Held = false, spikes2Held = false, spikes3Held = false, wallHeld = false;
  bool doorOpen = false;
  std::string doorClip;
  bool operator==(const RoomState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RoomState& s) {
  return out << "{level " << s.level << (s.dead ? ", dead" : "") << ", spikes held " << s.spikes1Held
             << s.spikes2Held << s.spikes3Held << ", wall held " << s.wallHeld << ", door "
             << (s.doorOpen ? "open" : "shut") << " with " << s.doorClip << "}";
}

// One non-kinematic body is enough to make the whole group count as released; an empty group
// counts as held.
bool held(const std::vector<Ref<Rigidbody>>& group) {
  for (const Ref<Rigidbody>& body : group)
    if (!body->isKinematic()) return false;
  return true;
}

// The values are listed in the field order of RoomState, so reordering the fields means reordering
// them here. A missing door clip reads as "none".
RoomState stateOf(Room& room) {
  Core& core = room.core();
  const AnimationClip* clip = core.doorClips().clip.get();
  return {core._currentLevel,      room.player()._dead, held(core._spikeGroup), held(core._spikeGroup2),
          held(core._spikeGroup3), core._wallUp->isKinematic(), core._doorOpen, clip ? clip->name : "none"};
}

}  // namespace

TEST(Zones, EachTagActsOnItsLevelAndOnlyForTheLivingExceptTheFinish) {
  struct Case {
    const char* name;
    const char* zone;
    Vec3 offset;
    int level;
    bool dead, doorOpen;
    // Edits the expected snapshot, never the room. Fields it leaves alone must keep their earlier
    // values: "finish while dead" expects level 2 with dead still true.
    std::function<void(RoomState&)> effect;
  };
  const auto nothing = [](RoomState&) {};
  const Vec3 here{0.0f};
  // From the north: the spike strip beside the button lies to the south of the wall.
  const Vec3 againstTheWall{0.0f, 0.0f, 0.55f};
  const Case cases[] = {
      {"death", "Pit/Death", here, 1, false, false, [](RoomState& s) { s.dead = true; }},
      {"death while dead", "Pit/Death", here, 1, true, false, nothing},
      {"finish while dead", "Exit/Finish", here, 1, true, false, [](RoomState& s) { s.level = 2; }},
      {"spikes 1", "Hazards/Traps/Release1", here, 15, false, false, [](RoomState& s) { s.spikes1Held = false; }},
      {"spikes 1 while dead", "Hazards/Traps/Release1", here, 15, true, false, nothing},
      {"spikes 2", "Hazards/Traps/Release2", here, 15, false, false, [](RoomState& s) { s.spikes2Held = false; }},
      {"spikes 3, any level", "HighLedge/Plate", here, 45, false, false, [](RoomState& s) { s.spikes3Held = false; }},
      {"loose wall on 18", "Hazards/LooseWallMount/LooseWall", againstTheWall, 18, false, false,
       [](RoomState& s) { s.wallHeld = false; }},
      {"loose wall on 17", "Hazards/LooseWallMount/LooseWall", againstTheWall, 17, false, false, nothing},
      {"loose wall on 18 while dead", "Hazards/LooseWallMount/LooseWall", againstTheWall, 18, true, false, nothing},
      {"last point, door open", "Exit/LastPoint", here, 49, false, true,
       [](RoomState& s) {
         // The flag and the clip are both expected to change, since setting `_doorOpen` alone
         // would not show that the closing clip was chosen.
         s.doorOpen = false;
         s.doorClip = "DoorClose";
       }},
      {"last point, door shut", "Exit/LastPoint", here, 49, false, false, nothing},
      {"last point on 48", "Exit/LastPoint", here, 48, false, true, nothing},
      {"last point while dead", "Exit/LastPoint", here, 49, true, true, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(atLevel(c.level));
    settle(room);
    // Held where it is put: no fall, no walk out of the zone.
    room.player()._firstPerson->setEnabled(false);
    room.core()._doorOpen = c.doorOpen;
    room.player()._dead = c.dead;
    // Taken after the flags are set and before the player moves, so the row's own setup is not
    // mistaken for an effect of the zone.
    RoomState expected = stateOf(room);
    c.effect(expected);

    ObjectRef zone = room.engine().find(c.zone);
    // With an inactive zone, the rows that expect nothing would pass without testing anything. A
    // failure here ends the whole test, including the remaining rows.
    ASSERT_TRUE(zone && zone->activeInHierarchy()) << c.zone;
    placePlayer(room, zone->transform().position() + c.offset);
    room.frames(2);
    EXPECT_EQ(stateOf(room), expected);
  }
}
