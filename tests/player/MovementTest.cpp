// The movement controller in the game's own room: walking relative to the view, the jump and
// gravity, the fall measurement with its delayed restarts, and the level rules of the jump input.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "player/PlayerKit.h"
#include "state/LevelRoom.h"

using namespace platform;
using namespace player_kit;
using level_room::Room;

namespace {

const Vec3 kOpenFloor{0.0f, 0.08f, -8.5f};  // on the start ledge, clear of walls and the pit

float degreesBetweenDirections(Vec3 a, Vec3 b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

/// Holds `move` for `seconds`, then lets the player come to rest.
Vec3 walk(Room& room, Vec2 move, double seconds, double dt) {
  const Vec3 from = room.player().transform().position();
  inputs(room).move = move;
  room.run(seconds, dt);
  inputs(room).move = Vec2(0.0f);
  room.run(0.3, dt);
  return room.player().transform().position() - from;
}

/// Frame-by-frame record of the vertical motion.
struct Sample {
  double t;
  float y, verticalVelocity, fallHeight;
  bool grounded;
};

std::vector<Sample> record(Room& room, double seconds, double dt) {
  std::vector<Sample> out;
  const double end = room.engine().time().time() + seconds;
  while (room.engine().time().time() < end - 1e-9) {
    room.frames(1, dt);
    FirstPersonController& m = mover(room);
    out.push_back({room.engine().time().time(), room.player().transform().position().y, m.verticalVelocity(),
                   m.fallHeight, m.Grounded});
  }
  return out;
}

/// Frames whose jump step set the take-off speed (the vertical speed turns upward) after each
/// landing (a grounded frame that follows an airborne one), paired with that landing.
struct Hop {
  double landed, tookOff;
};

std::vector<Hop> hops(const std::vector<Sample>& s) {
  std::vector<Hop> out;
  double landed = -1;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].grounded && !s[i - 1].grounded) landed = s[i].t;
    if (landed >= 0 && s[i].verticalVelocity > 0.0f && s[i - 1].verticalVelocity <= 0.0f) {
      out.push_back({landed, s[i].t});
      landed = -1;
    }
  }
  return out;
}

int takeOffs(const std::vector<Sample>& s) {
  int n = 0;
  bool airborne = false;
  for (const Sample& x : s) {
    if (!x.grounded && !airborne) ++n;
    airborne = !x.grounded;
  }
  return n;
}

}  // namespace

TEST(Movement, WalkingFollowsTheViewsYawAndTheModelTurnsTowardTheWalk) {
  struct Case {
    float viewYaw;
    Vec2 move;
  };
  const Case cases[] = {{0, {0, 1}}, {90, {0, 1}}, {225, {0, 1}}, {90, {1, 0}}, {-30, {-1, 1}}, {160, {0, -1}}};
  for (double dt : {1.0 / 60, 1.0 / 30}) {
    Room room(atLevel(1));
    settle(room, dt);
    for (const Case& c : cases) {
      SCOPED_TRACE("view yaw " + std::to_string(c.viewYaw) + ", move " + std::to_string(c.move.x) + " " +
                   std::to_string(c.move.y) + ", frames of " + std::to_string(dt) + " s");
      placePlayer(room, kOpenFloor);
      setViewYaw(room, c.viewYaw);
      room.run(0.2, dt);
      // Forward and right of the view, from the yaw alone.
      const Vec3 f = yawDirection(c.viewYaw), r = yawDirection(c.viewYaw + 90.0f);
      const Vec3 expected = glm::normalize(f * c.move.y + r * c.move.x);

      const Vec3 moved = walk(room, c.move, 0.5, dt);
      EXPECT_LT(degreesBetweenDirections(flat(moved), expected), 1.0f) << "moved " << fmt(moved);
      EXPECT_GT(glm::length(flat(moved)), 1.2f) << "about 4 units a second after the speed-up";
      EXPECT_LT(glm::length(flat(moved)), 2.2f);
      EXPECT_NEAR(moved.y, 0.0f, 0.01f) << "flat ground";
      const Vec3 facing = room.player()._anim->transform().forward();
      EXPECT_LT(degreesBetweenDirections(flat(facing), expected), 2.0f) << "the model faces the walk";

      // Standing still turns nothing and moves nothing.
      const Quat before = room.player()._anim->transform().rotation();
      const Vec3 at = room.player().transform().position();
      room.run(0.3, dt);
      EXPECT_EQ(room.player()._anim->transform().rotation(), before);
      EXPECT_LT(glm::length(room.player().transform().position() - at), 1e-4f);
    }
  }
}

TEST(Movement, AJumpOnFlatGroundStartsAtRoot96AndCountsLessThan3Point5OfFall) {
  for (double dt : {1.0 / 60, 1.0 / 30}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    Room room(atLevel(1));
    settle(room, dt);
    placePlayer(room, kOpenFloor);
    FirstPersonController& m = mover(room);
    ASSERT_EQ(m.Gravity, -40.0f) << "the level setup's gravity";
    for (const Sample& s : record(room, 0.5, dt)) ASSERT_EQ(s.fallHeight, 0.0f) << "standing at " << s.t;
    const float floor = room.player().transform().position().y;

    inputs(room).JumpInput(true);
    room.frames(1, dt);
    // The frame's gravity is already in the speed.
    EXPECT_NEAR(m.verticalVelocity() - m.Gravity * float(dt), std::sqrt(96.0f), 1e-3f);
    room.run(0.1, dt);
    inputs(room).JumpInput(false);

    float lowest = 0.0f, highest = floor;
    for (const Sample& s : record(room, 1.5, dt)) {
      lowest = std::min(lowest, s.fallHeight);
      highest = std::max(highest, s.y);
    }
    EXPECT_GT(highest - floor, 1.2f) << "the apex";
    EXPECT_GT(lowest, -3.5f) << "not enough for the level-7 button";
    EXPECT_LT(lowest, -0.5f) << "the descent was measured";
    EXPECT_TRUE(m.Grounded);
    EXPECT_EQ(m.fallHeight, 0.0f) << "cleared after the landing";
    EXPECT_NEAR(room.player().transform().position().y, floor, 0.01f);
  }
}

TEST(Movement, ADropFromA5UnitLedgeCountsMoreThan3Point5AndHoldsItJustOverATenthAfterTheLanding) {
  struct Case {
    double dt;
    bool hard;  // the fall is topped up to more than the 20 units that set `_fall`
  };
  for (const Case& c : {Case{1.0 / 60, false}, Case{1.0 / 30, false}, Case{1.0 / 60, true}}) {
    SCOPED_TRACE(std::string("frames of ") + std::to_string(c.dt) + " s" + (c.hard ? ", hard landing" : ""));
    Room room(atLevel(1));
    settle(room, c.dt);
    // A 5-unit pillar on the start ledge.
    ObjectRef pillar = room.engine().createObject("Pillar");
    pillar->transform().setPosition({4.0f, 2.5f, -8.5f});
    pillar->addComponent<BoxCollider>()->setSize({2.0f, 5.0f, 2.0f});
    placePlayer(room, {4.0f, 5.08f, -8.5f});
    setViewYaw(room, 90.0f);
    room.run(0.3, c.dt);
    FirstPersonController& m = mover(room);
    ASSERT_TRUE(m.Grounded) << "on the pillar";
    ASSERT_EQ(m.fallHeight, 0.0f);

    inputs(room).move = {0.0f, 1.0f};
    std::vector<Sample> s;
    bool toppedUp = false;
    double left = -1;
    while (s.empty() || !(s.back().grounded && s.back().y < 1.0f)) {
      room.frames(1, c.dt);
      s.push_back({room.engine().time().time(), room.player().transform().position().y, m.verticalVelocity(),
                   m.fallHeight, m.Grounded});
      if (left < 0 && !m.Grounded) left = s.back().t;
      // Topped up well after the restart that the last grounded frame on the pillar made.
      if (c.hard && !toppedUp && left >= 0 && s.back().t - left > 0.2) {
        m.fallHeight -= 17.0f;
        toppedUp = true;
      }
      ASSERT_LT(s.size(), 600u) << "never landed";
    }
    inputs(room).move = Vec2(0.0f);
    const float landing = m.fallHeight;
    const double landed = s.back().t;
    if (c.hard) {
      EXPECT_LT(landing, -20.0f);
      EXPECT_TRUE(room.player()._fall) << "a hard landing is recorded";
    } else {
      EXPECT_LT(landing, -3.5f) << "enough for the level-7 button";
      EXPECT_GT(landing, -5.0f) << "no more than the drop";
      EXPECT_FALSE(room.player()._fall);
    }

    // The landing's value stays while the next physics steps report the contacts, and for the
    // 0.1 s of "FallZero" after the "FallFalse" that follows 0.01 s after the landing frame.
    double cleared = -1;
    for (int i = 0; i < 30 && cleared < 0; ++i) {
      room.frames(1, c.dt);
      const double t = room.engine().time().time() - landed;
      if (i == 0 && c.hard) {
        EXPECT_FALSE(room.player()._fall) << "set for one frame only";
      }
      if (m.fallHeight == 0.0f) {
        cleared = t;
      } else {
        EXPECT_EQ(m.fallHeight, landing) << "at " << t << " s after the landing";
      }
    }
    EXPECT_GT(cleared, 0.1 + c.dt - 1e-6);
    EXPECT_LT(cleared, 0.1 + 2 * c.dt + 1e-6);
  }
}

TEST(Movement, HoldingJumpJumpsAgainJustAfterTheJumpTimeoutOfEachLanding) {
  for (double dt : {1.0 / 60, 1.0 / 30}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    Room room(atLevel(1));
    settle(room, dt);
    placePlayer(room, kOpenFloor);
    room.run(0.2, dt);
    inputs(room).JumpInput(true);
    const std::vector<Hop> h = hops(record(room, 2.5, dt));
    ASSERT_GE(h.size(), 3u);
    const float timeout = mover(room).JumpTimeout;
    for (const Hop& hop : h) {
      EXPECT_GT(hop.tookOff - hop.landed, timeout) << "landed at " << hop.landed;
      EXPECT_LE(hop.tookOff - hop.landed, timeout + 2 * dt + 1e-6) << "landed at " << hop.landed;
    }
  }
}

TEST(Movement, Level14AllowsTwoJumpsFromTheButtonAndLevel22KeepsJumping) {
  {
    SCOPED_TRACE("level 14");
    Room room(atLevel(14));
    settle(room);
    placePlayer(room, kOpenFloor);
    room.run(0.2);
    // A press and a release are two calls; the fifth call and every later one leave jump off.
    const bool expectedJump[] = {true, false, true, false, false, false};
    std::vector<Sample> all;
    for (int call = 0; call < 6; ++call) {
      inputs(room).JumpInput(call % 2 == 0);
      EXPECT_EQ(inputs(room).jump, expectedJump[call]) << "call " << call + 1;
      EXPECT_EQ(room.core()._count, call + 1);
      for (const Sample& s : record(room, call % 2 == 0 ? 0.1 : 1.0, 1.0 / 60)) all.push_back(s);
    }
    EXPECT_EQ(takeOffs(all), 2);
  }
  for (int level : {22, 21}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Room room(atLevel(level));
    settle(room);
    placePlayer(room, kOpenFloor);
    room.run(0.2);
    inputs(room).JumpInput(true);
    room.frames(6);
    inputs(room).JumpInput(false);
    const std::vector<Sample> s = record(room, 3.0, 1.0 / 60);
    if (level == 22) {
      EXPECT_TRUE(inputs(room).jump) << "the release is overridden";
      EXPECT_GE(takeOffs(s), 4);
    } else {
      EXPECT_FALSE(inputs(room).jump);
      EXPECT_EQ(takeOffs(s), 1);
    }
  }
}

TEST(Movement, WithTheControllerOffTheStepTurnsTheModelAndFallsWithoutACapButStaysPut) {
  Room room(atLevel(1));
  settle(room);
  placePlayer(room, kOpenFloor);
  room.run(0.2);
  PlayerController& player = room.player();
  FirstPersonController& m = mover(room);
  player.getComponent<CharacterController>()->setEnabled(false);
  m.GroundLayers = 0;  // nothing is ground: the fall never ends
  setViewYaw(room, 90.0f);
  inputs(room).move = {0.0f, 1.0f};
  const Vec3 at = player.transform().position();
  room.run(3.0);
  EXPECT_EQ(player.transform().position(), at);
  EXPECT_LT(m.verticalVelocity(), -120.0f) << "3 s at -40 with no terminal speed";
  EXPECT_GT(m.speed(), 0.0f) << "the speed still changes";
  EXPECT_LT(degreesBetweenDirections(flat(player._anim->transform().forward()), {1, 0, 0}), 1.0f);
}
