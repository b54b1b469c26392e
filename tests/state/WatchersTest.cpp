// The per-frame level rules of Core and the spike traps.

#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/LevelRoom.h"

using namespace platform;
using level_room::Room;

namespace {

// A clip that has run to its end reads "nothing", so this tells whether the door is moving now;
// whether it counts as open is the separate flag.
std::string doorPlaying(Core& core) {
  Animation& door = core.doorClips();
  return door.isPlaying() ? door.playingClip()->name : "nothing";
}

int redLight(Core& core) {
  // The light's material is matched against the list by identity, giving its index there, or -1
  // when it is none of them.
  for (size_t i = 0; i < core._btnMat.size(); ++i)
    if (core._redBtn->material == core._btnMat[i]) return int(i);
  return -1;
}

/// Degrees between two rotations (atan2 keeps small angles exact in floats).
float degreesBetween(Quat a, Quat b) {
  // The product is the rotation that leads from a to b. Its vector part has length sin(angle/2)
  // and w is cos(angle/2), so 5 degrees comes back as twice 2.5. The absolute value of w is needed
  // because q and -q are the same rotation; it keeps the result within 0 to 180.
  const Quat d = glm::conjugate(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

}  // namespace

TEST(Watchers, Level26StepsTheRedLightAboutOnceASecond) {
  Room room;
  room.enter(26);
  Core& core = room.core();
  // Frames of 1/60 s: the step comes in the frame where more than 1 s has gathered.
  std::vector<int> colours;
  // A step takes 60 or 61 frames, depending on how the float sum of 1/60 lands against 1 s. 184
  // frames therefore hold three steps either way, and a fourth would need at least 240. The checks
  // at frames 59 and 62 stay clear of that doubt.
  for (int frame = 1; frame <= 3 * 61 + 1; ++frame) {
    room.frames(1);
    EXPECT_EQ(redLight(core), core._count);
    if (colours.empty() || colours.back() != core._count) colours.push_back(core._count);
    if (frame == 59) {
      EXPECT_EQ(core._count, 0) << "still the first colour just before 1 s";
    }
    if (frame == 62) {
      EXPECT_EQ(core._count, 1) << "stepped just after 1 s";
    }
  }
  EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 0}));

  // One long frame steps once: what gathered beyond the period is dropped.
  room.enter(26);
  // Keeping the remainder of 2.5 s would leave 1.5 s gathered and cause another step; the count of
  // 1 and the time of 0 rule that out.
  room.engine().frame(2.5, 5);
  EXPECT_EQ(core._count, 1);
  EXPECT_EQ(redLight(core), 1);
  EXPECT_EQ(core._time, 0.0f);
}

TEST(Watchers, Level37ClosesTheDoor3Point3SecondsAfterTheStartAndEachRespawn) {
  Room room;
  room.enter(37);
  Core& core = room.core();
  EXPECT_TRUE(core._doorOpen);
  // The two runs end near 3.25 s and 3.35 s, so the closing is caught between them with room for a
  // frame of overshoot.
  room.run(3.25);
  EXPECT_TRUE(core._doorOpen) << "open for the first 3.3 s";
  room.run(0.1);
  EXPECT_FALSE(core._doorOpen);
  EXPECT_EQ(doorPlaying(core), "DoorClose");
  // Five more seconds pass a second period of 3.3 s, so a timer that repeated would have closed
  // the door again by now.
  room.run(5);
  EXPECT_EQ(doorPlaying(core), "nothing") << "closed once, not again";

  room.player().Dead();
  // The wait covers the delay between death and respawn. The door's time counts from the respawn,
  // so it is still open about 3.45 s after the death and shut by about 3.55 s.
  room.run(0.25);
  EXPECT_TRUE(core._doorOpen) << "the respawn reopened it";
  EXPECT_EQ(doorPlaying(core), "DoorOpen");
  room.run(3.2);
  EXPECT_TRUE(core._doorOpen);
  room.run(0.1);
  EXPECT_FALSE(core._doorOpen) << "3.3 s after the respawn";
}

TEST(Watchers, Level36SpinsThePlatformAboutItsOwnZAt300DegreesASecond) {
  struct Case {
    double dt;
    int frames;
    float degrees;
  };
  // The expected angle is 300 times the elapsed time: 1/60 s and two frames of 1/120 s both give 5
  // degrees, and three of 1/30 s give 30. A fixed turn per frame would fail the second case.
  for (const Case& c : {Case{1.0 / 60, 1, 5.0f}, Case{1.0 / 120, 2, 5.0f}, Case{1.0 / 30, 3, 30.0f}}) {
    SCOPED_TRACE("frames of " + std::to_string(c.dt) + " s");
    Room room;
    room.enter(36);
    Transform& platform = room.core()._btnPlatform->transform();
    // Tilted, so a turn about its own z differs from a turn about its parent's.
    const Quat tilt = eulerToQuat({30, 0, 0});
    platform.setLocalRotation(tilt);
    room.frames(c.frames, c.dt);
    // Multiplying the turn on the right applies it about the platform's own axis; on the left it
    // would turn about the parent's.
    const Quat expected = tilt * angleAxis(c.degrees, kForward);
    EXPECT_LT(degreesBetween(platform.localRotation(), expected), 0.01f);
    EXPECT_NEAR(degreesBetween(platform.localRotation(), tilt), c.degrees, 0.01f);
  }
}

TEST(Watchers, CountedPressesOpenTheDoorOnceAndItStaysOpen) {
  struct Case {
    int level;
    int needed;
  };
  for (const Case& c : {Case{33, 2}, Case{34, 3}, Case{46, 3}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Room room;
    room.enter(c.level);
    Core& core = room.core();
    // One press short must not open the door, even over several frames. The count is set directly,
    // so this checks the watcher apart from the buttons.
    core._count = c.needed - 1;
    room.frames(3);
    EXPECT_FALSE(core._doorOpen);
    EXPECT_EQ(doorPlaying(core), "nothing");
    core._count = c.needed;
    room.frames(1);
    EXPECT_TRUE(core._doorOpen) << "in the first frame with the count reached";
    EXPECT_EQ(doorPlaying(core), "DoorOpen");
    core._count = 0;
    room.frames(3);
    EXPECT_TRUE(core._doorOpen) << "a later drop does not close it";
  }
}

TEST(Watchers, OtherLevelsChangeNothingEachFrame) {
  for (int level : {1, 25, 32, 38, 45, 52}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room;
    room.enter(level);
    Core& core = room.core();
    // The flag is read after the setup because level 52 already starts with its door open.
    const bool doorOpen = core._doorOpen;
    // A count of 5 is enough to open the door on the counting levels, and the 2 s below exceed the
    // red light's period, so either rule running on these levels would show.
    core._count = 5;
    const Quat platform = core._btnPlatform->transform().localRotation();
    room.run(2);
    EXPECT_EQ(core._time, 0.0f);
    EXPECT_EQ(core._count, 5);
    EXPECT_EQ(core._doorOpen, doorOpen);
    EXPECT_EQ(redLight(core), 0);
    EXPECT_EQ(core._btnPlatform->transform().localRotation(), platform);
  }
}

TEST(Spikes, HangBackAtTheirStartPositionsKeepingATumbledRotation) {
  Room room;
  Core& core = room.core();
  ASSERT_EQ(core._spikePos.size(), core._spikeGroup.size());
  for (const Ref<Rigidbody>& spike : core._spikeGroup) {
    spike->setIsKinematic(false);
    spike->setAngularVelocity({3, 1, 4});
  }
  room.run(1.5);
  std::vector<Quat> tumbled;
  for (size_t i = 0; i < core._spikeGroup.size(); ++i) {
    Transform& t = core._spikeGroup[i]->transform();
    ASSERT_GT(glm::length(t.position() - core._spikePos[i]), 1.0f) << "the spike fell";
    // The rotation after the fall is saved because the reset must restore the position alone and
    // leave this as it is.
    tumbled.push_back(t.rotation());
    ASSERT_GT(degreesBetween(t.rotation(), Quat(1, 0, 0, 0)), 5.0f) << "and turned";
  }
  core.ResetSpikes();
  // The extra half second shows that the spikes stay up: one left non-kinematic would fall again
  // and miss its start position.
  room.run(0.5);
  for (size_t i = 0; i < core._spikeGroup.size(); ++i) {
    SCOPED_TRACE("spike " + std::to_string(i));
    Ref<Rigidbody> spike = core._spikeGroup[i];
    EXPECT_TRUE(spike->isKinematic());
    EXPECT_LT(glm::length(spike->transform().position() - core._spikePos[i]), 1e-4f);
    EXPECT_LT(degreesBetween(spike->transform().rotation(), tumbled[i]), 0.01f);
  }
}

TEST(Spikes, ARespawnHangsThemBackOnLevel15Only) {
  // Level 14 is the counterexample: the same fall and respawn must leave its spikes down and
  // loose.
  for (int level : {15, 14}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room;
    room.enter(level);
    Core& core = room.core();
    for (const Ref<Rigidbody>& spike : core._spikeGroup2) spike->setIsKinematic(false);
    room.run(1);
    room.player().Dead();
    room.run(0.5);
    for (size_t i = 0; i < core._spikeGroup2.size(); ++i) {
      const bool atStart = glm::length(core._spikeGroup2[i]->transform().position() - core._spikePos2[i]) < 1e-4f;
      EXPECT_EQ(atStart, level == 15);
      EXPECT_EQ(core._spikeGroup2[i]->isKinematic(), level == 15);
    }
  }
}
