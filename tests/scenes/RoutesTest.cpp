// Routes through the room, walked by a stand-in for the player: a capsule of the player's size
// tagged "Player", moved each frame like the movement controller moves the player, with the walk
// and sprint speeds, jump height and gravity the level setup left on the player. The room's own
// colliders, triggers and button rules decide what happens, so a prop moved out of reach, a gap
// too wide or a button that cannot be reached fails here.

#include "SceneFixture.h"

#include <algorithm>
#include <optional>
#include <set>

#include "devices/ButtonTrigger.h"
#include "player/FirstPersonController.h"
#include "player/PlayerController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "state/SceneContract.h"

namespace {

using namespace scene_tests;
using platform::ObjectRef;
using platform::Vec3;

/// One leg of a route: go to (x, z), jumping at the start of the leg if asked.
struct Leg {
  float x, z;
  bool jump = false;
  bool sprint = false;
};

/// The tags of everything the stand-in's trigger capsule met.
class Touches : public platform::Component {
 public:
  std::set<std::string> tags;
  std::vector<ObjectRef> objects;
  void onTriggerEnter(platform::Collider& other) override {
    tags.insert(other.object().tag);
    objects.push_back(other.object().ref());
  }
};

class Walker {
 public:
  /// A stand-in shaped and tuned as the player is now (the radius may be given instead).
  Walker(Game& game, Vec3 from, std::optional<float> radius = std::nullopt) : game_(game) {
    const platform::Object& player = *Core::I->_player;
    const FirstPersonController& mover = *player.getComponent<FirstPersonController>();
    walk_ = mover.MoveSpeed;
    sprint_ = mover.SprintSpeed;
    gravity_ = mover.Gravity;
    jumpSpeed_ = std::sqrt(mover.JumpHeight * -2.0f * gravity_);
    const platform::CharacterController& motor = *player.getComponent<platform::CharacterController>();
    height_ = motor.height();
    body_ = game.engine->createObject("Walker");
    body_->tag = player.tag;
    body_->setLayer(player.layer());
    cc_ = body_->addComponent<platform::CharacterController>();
    cc_->setRadius(radius.value_or(motor.radius()));
    cc_->setHeight(motor.height());
    cc_->setCenter(motor.center());
    cc_->setSkinWidth(motor.skinWidth());
    // As on the player: a trigger capsule a little larger than the controller, on a still body.
    const platform::CapsuleCollider& trigger = *player.getComponent<platform::CapsuleCollider>();
    auto capsule = body_->addComponent<platform::CapsuleCollider>();
    capsule->setRadius(trigger.radius());
    capsule->setHeight(trigger.height());
    capsule->setCenter(trigger.center());
    capsule->setIsTrigger(true);
    auto rb = body_->addComponent<platform::Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    touches_ = body_->addComponent<Touches>();
    body_->transform().setPosition(from);
    game.frames(1);
    settle();
  }
  ~Walker() {
    if (body_) game_.engine->destroy(body_);
  }

  Vec3 at() const { return body_->transform().position(); }
  bool touched(const std::string& tag) const { return touches_->tags.count(tag) > 0; }
  bool touched(ObjectRef o) const {
    return std::find(touches_->objects.begin(), touches_->objects.end(), o) != touches_->objects.end();
  }
  bool alive() const { return lowest_ > -1.2f; }

  /// Walks the legs; false when a leg does not end on ground near its target.
  bool walk(const std::vector<Leg>& legs) {
    for (const Leg& leg : legs) {
      if (!go(leg)) return false;
    }
    return true;
  }

  bool go(const Leg& leg) {
    bool jumped = !leg.jump;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      Vec3 p = at();
      Vec3 to(leg.x - p.x, 0, leg.z - p.z);
      float left = std::hypot(to.x, to.z);
      bool grounded = cc_->isGrounded();
      if (grounded && vy_ < 0) vy_ = -2.0f;
      if (!jumped && grounded) {
        vy_ = jumpSpeed_;
        jumped = true;
      }
      vy_ += gravity_ * dt_;
      Vec3 step(0.0f);
      if (left > 0.05f) step = to / left * std::min((leg.sprint ? sprint_ : walk_) * dt_, left);
      cc_->move(step + Vec3(0, vy_ * dt_, 0));
      game_.engine->frame(dt_);
      lowest_ = std::min(lowest_, at().y);
      if (!alive()) return false;
      if (left <= 0.05f && jumped && cc_->isGrounded() && vy_ <= 0) return true;
    }
    return false;
  }

  /// Stands still until on the ground (or a second passes).
  void settle() {
    for (int i = 0; i < 60 && !cc_->isGrounded(); ++i) go({at().x, at().z});
  }

  /// Jumps on the spot and reports the highest point of the capsule reached.
  float jumpTop() {
    float top = at().y;
    vy_ = jumpSpeed_;
    for (int i = 0; i < 60; ++i) {
      vy_ += gravity_ * dt_;
      cc_->move({0, vy_ * dt_, 0});
      game_.engine->frame(dt_);
      top = std::max(top, at().y + height_);
      if (cc_->isGrounded() && vy_ < 0) break;
    }
    return top;
  }

 private:
  Game& game_;
  ObjectRef body_;
  platform::Ref<platform::CharacterController> cc_;
  platform::Ref<Touches> touches_;
  float walk_, sprint_, gravity_, jumpSpeed_, height_;
  float vy_ = 0;
  float lowest_ = 0;
  const float dt_ = 1.0f / 60;
};

/// A route test: the room set up for a level, the real player out of the way.
struct Route : Game {
  void enter(int level) {
    enterPlace(level);
    Core::I->_player->setActive(false);  // the stand-in walks alone
    frames(1);
    platform::clearRecentLog();
  }
  Vec3 pos(const char* path) { return find(path)->transform().position(); }
  Vec3 start() { return Core::I->_startPoint->transform().position(); }
  Vec3 button() { return Core::I->_btn->object().transform().position(); }
  bool doorOpen() const { return Core::I->_doorOpen; }
  /// The main button's trigger object.
  ObjectRef mainButton() const { return Core::I->_btn->object().ref(); }
};

// Level 1: the red button rests on the bridge, left of the way north from the start and in sight
// of it; walking on north after the press passes the open door. From level 2 on it is back on
// the button platform.
TEST_F(Route, Level1TheButtonIsOnTheBridgeInSightOfTheStart) {
  enter(1);
  Vec3 s = start(), b = button();
  EXPECT_LT(b.y, s.y + 0.2f) << "below the eye, on the bridge";
  EXPECT_GT(b.z, s.z + 3.0f);
  {
    Walker w(*this, s);
    ASSERT_TRUE(w.walk({{s.x, 0.0f}}));
    EXPECT_FALSE(w.touched(mainButton())) << "the plain way north passes beside it";
  }
  frames(2);
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{b.x, s.z + 1.0f}, {b.x, b.z}}));
  EXPECT_TRUE(w.touched(mainButton())) << "standing on the button";
  EXPECT_TRUE(doorOpen()) << "the press opened the door";
  ASSERT_TRUE(w.walk({{b.x, 12.8f}})) << "on north through the open door";
  EXPECT_TRUE(w.touched("Finish"));
  EXPECT_FALSE(w.touched("death"));

  enter(2);
  EXPECT_NEAR(glm::length(button() - pos("PlatformPivot")), 0.0f, 0.01f) << "back on the button platform";
}

// The usual way: along the bridge, up platform 3 to the button, down by platform 4 to the door.
TEST_F(Route, TheBridgeAndTheStepsLeadToTheButtonAndOnToTheDoor) {
  enter(27);  // the fog changes nothing underfoot
  Vec3 s = start(), p3 = pos("Pit/Platform3"), b = button(), p4 = pos("Pit/Platform4");
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{s.x, 0.0f}, {p3.x, 0.0f, true}})) << "onto platform 3, at " << w.at().y;
  EXPECT_FALSE(w.touched(mainButton()));
  ASSERT_TRUE(w.walk({{p3.x + 1.0f, 0.0f}, {b.x, b.z, true}})) << "onto the button platform";
  EXPECT_TRUE(w.touched(mainButton())) << "standing on the button";
  EXPECT_TRUE(Core::I->_doorOpen) << "the press opened the door";
  // West of the loose wall to the platform's north edge, down onto platform 4 and the door ledge.
  ASSERT_TRUE(w.walk({{b.x - 0.8f, 1.0f}, {b.x - 0.8f, p4.z, true}})) << "onto platform 4";
  ASSERT_TRUE(w.walk({{b.x - 0.8f, 7.0f}, {-3.0f, 7.0f}, {-3.0f, 12.8f}})) << "through the open door";
  EXPECT_TRUE(w.touched("Finish"));
  EXPECT_FALSE(w.touched("death"));
}

// Level 8: the door opens by itself and the button would close it: the bridge leads straight to
// the door without the button, and the door's collider moves out of the way with the leaf.
TEST_F(Route, Level8TheBridgeLeadsToTheDoorWithoutTheButton) {
  enter(8);
  frames(60);
  Vec3 s = start();
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{-3.0f, s.z}, {-3.0f, 12.8f}}));
  EXPECT_TRUE(w.touched("Finish"));
  EXPECT_FALSE(w.touched("Pickup")) << "no button on the way";
}

// Level 37: the door stays open for 3.3 s; a sprint from the start is through it in time.
TEST_F(Route, Level37ASprintFromTheStartPassesTheDoorBeforeItCloses) {
  enter(37);
  Vec3 s = start();
  Walker w(*this, s);
  float t0 = float(engine->time().time());
  ASSERT_TRUE(w.walk({{-3.0f, s.z + 1.0f, false, true}, {-3.0f, 12.6f, false, true}}));
  EXPECT_TRUE(w.touched("Finish"));
  EXPECT_LT(float(engine->time().time()) - t0 + 0.1f, room::kDoorOpenTime);
}

// Levels 13 and 17: no collider on the door, none on the wall beside it.
TEST_F(Route, Levels13And17TheDoorAndTheWallBesideItLetOneThrough) {
  struct Case {
    int level;
    float x;
  } cases[] = {{13, -3.0f}, {17, -0.8f}, {1, -0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    enter(c.level);
    Vec3 s = start();
    Walker w(*this, s);
    w.walk({{c.x, s.z}, {c.x, 12.8f}});
    EXPECT_EQ(w.touched("Finish"), c.level != 1) << (c.level == 1 ? "the wall is solid elsewhere" : "walked through");
  }
}

// Level 24: the small button on the east wall, reached by walking into the wall.
TEST_F(Route, Level24WalkingIntoTheEastWallPressesTheSmallButton) {
  enter(24);
  Vec3 red = Core::I->_buttonRed->transform().position();
  Vec3 s = start();
  Walker w(*this, s);
  w.walk({{s.x, red.z}, {red.x + 1.0f, red.z}});
  EXPECT_TRUE(w.touched(mainButton())) << "walking into the wall meets the small button";
}

// Level 7: up the tower to the high ledge and off its edge onto the button.
TEST_F(Route, Level7TheTowerLeadsToTheLedgeAndItsEdgeDropsOntoTheButton) {
  enter(27);  // the drop is measured, not the door: level 27 lets the ledge be reached first
  Vec3 s = start(), b = button(), p4 = pos("Pit/Platform4");
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{-3.0f, s.z}, {-3.0f, 9.3f}, {5.7f, 9.3f}}));
  for (int i = 1; i <= 6; ++i) {
    Vec3 step = pos(("HighLedge/Tower/Step" + std::to_string(i)).c_str());
    ASSERT_TRUE(w.walk({{7.2f, step.z, true}})) << "onto tower step " << i << " at " << w.at().y;
  }
  ASSERT_TRUE(w.walk({{7.2f, 1.5f, true}})) << "onto the high ledge";
  float top = w.at().y;
  EXPECT_GT(top - b.y, 4.0f);
  EXPECT_FALSE(w.touched(mainButton()));
  // West along the ledge and into the shaft over the button.
  ASSERT_TRUE(w.walk({{b.x, 1.45f}, {b.x, 0.88f}})) << "down the shaft, at " << w.at().y;
  EXPECT_TRUE(w.touched(mainButton())) << "landed on the button";
  EXPECT_NEAR(w.at().y, b.y, 0.12f);
  EXPECT_FALSE(w.touched("death")) << "clear of the spike strip";
  EXPECT_FALSE(w.touched(Core::I->_wallUp->object().ref())) << "the loose parapet stands aside";
  (void)p4;
}

// Levels 5, 34, 46: walking from the button into the spike strip beside it leaves the body on
// the button.
TEST_F(Route, Level5ABodyFromTheSpikeStripFallsOntoTheButton) {
  enterPlace(5);
  Vec3 b = button();
  ObjectRef strip = find("Hazards/SpikeStrip");
  ObjectRef player = Core::I->_player;
  // Where the player's trigger capsule (0.6) first meets the strip, facing it (east).
  float west = strip->transform().position().x - strip->getComponent<platform::BoxCollider>()->size().x / 2;
  player->transform().setPosition({west - 0.6f, b.y, b.z});
  player->transform().child(0)->transform().setEulerAngles({0, 90, 0});
  frames(1);
  Core::I->_playerControl->Dead();
  frames(90);
  ASSERT_EQ(Core::I->_playerDead.size(), 1u);
  Vec3 body = Core::I->_playerDead[0]->transform().position();
  EXPECT_LT(std::abs(body.x - b.x), 0.5f + 0.45f) << "across the button, at " << body.x;
  EXPECT_LT(std::abs(body.z - b.z), 0.5f);
  EXPECT_LT(body.y, b.y + 0.5f) << "lying on the platform";
}

// Level 38: with the bridge gone, bodies left in the pit (solid there) carry one across.
TEST_F(Route, Level38BodiesInThePitAreSteppingStonesAcrossIt) {
  enterPlace(38);
  PlayerController& pc = *Core::I->_playerControl;
  for (float z : {-3.0f, 0.5f, 3.5f}) {
    Core::I->_player->transform().setPosition({-3.0f, -1.0f, z});
    pc.object().transform().child(0)->transform().setEulerAngles({0, 0, 0});
    frames(1);
    pc.Dead();
    frames(45);  // back at the start after 0.3 s; the body has settled
  }
  ASSERT_EQ(Core::I->_playerDead.size(), 3u);
  for (ObjectRef body : Core::I->_playerDead) {
    EXPECT_EQ(body->layer(), 0);
    EXPECT_LT(body->transform().position().y, -0.8f) << "on the pit floor";
  }
  Core::I->_player->setActive(false);
  frames(1);
  Walker w(*this, {-3.0f, 0.05f, -6.0f});
  ASSERT_TRUE(w.walk({{-3.0f, -5.3f}, {-3.0f, -3.0f, true}})) << "onto the first body, at " << w.at().y;
  ASSERT_TRUE(w.walk({{-3.0f, -3.6f}, {-3.0f, 0.5f, true, true}})) << "onto the second, at " << w.at().z;
  ASSERT_TRUE(w.walk({{-3.0f, 3.5f, true, true}})) << "onto the third, at " << w.at().z;
  ASSERT_TRUE(w.walk({{-3.0f, 6.5f, true, true}})) << "up onto the door ledge, at " << w.at().z;
  EXPECT_FALSE(w.touched("death"));
}

// Level 47: only the thinner player (radius 0.4) presses the button hung in the slot.
TEST_F(Route, Level47TheThinPlayerPressesTheCeilingButtonWithRoomToSpare) {
  // The player is thin on level 47 only, where the button hangs in the slot: jumping from the
  // button platform under it reaches it from anywhere within 0.15 of the slot's middle.
  enter(47);
  const float thin = Core::I->_player->getComponent<platform::CharacterController>()->radius();
  for (float dx : {-0.15f, 0.0f, 0.15f}) {
    SCOPED_TRACE("off the middle by " + std::to_string(dx));
    enter(47);
    Vec3 red = Core::I->_buttonRed->transform().position();
    Vec3 b = pos("PlatformPivot");
    Walker w(*this, {red.x + dx, b.y + 0.05f, red.z}, thin);
    w.jumpTop();
    w.jumpTop();
    EXPECT_TRUE(w.touched(mainButton()));
  }
}

// Levels 39, 40, 42: the other ways over the pit when the bridge is gone.
TEST_F(Route, TheCoursesAndTheInvisiblePathCrossThePit) {
  {
    SCOPED_TRACE("level 39: the small course to the button and on to the door ledge");
    enter(39);
    Vec3 b = button();
    Walker w(*this, {b.x, 0.05f, -6.0f});
    Vec3 m1 = pos("Pit/MiniParkour/Block1"), m2 = pos("Pit/MiniParkour/Block2"), m3 = pos("Pit/MiniParkour/Block3");
    ASSERT_TRUE(w.walk({{b.x, -5.1f}, {b.x, m1.z, true}, {b.x, m1.z + 0.3f}, {b.x, m2.z, true}, {b.x, m2.z + 0.3f},
                        {b.x, b.z, true}})) << "at " << w.at().z;
    EXPECT_TRUE(w.touched(mainButton()));
    ASSERT_TRUE(w.walk({{b.x - 0.8f, 1.1f}, {b.x - 0.8f, m3.z, true}, {b.x - 0.8f, m3.z + 0.4f},
                        {b.x - 0.8f, 6.0f, true}})) << "on to the door ledge, at " << w.at().z;
    EXPECT_FALSE(w.touched("death"));
  }
  {
    SCOPED_TRACE("level 40: along the west wall");
    enter(40);
    Vec3 first = pos("Pit/BigParkour/Block1");
    Walker w(*this, {first.x, 0.05f, -6.0f});
    std::vector<Leg> legs;
    for (int i = 1; i <= 7; ++i) {
      Vec3 block = pos(("Pit/BigParkour/Block" + std::to_string(i)).c_str());
      legs.push_back({block.x, block.z, true});
    }
    legs.push_back({-6.6f, 6.0f, true});
    ASSERT_TRUE(w.walk(legs)) << "at " << w.at().x << ", " << w.at().z;
    EXPECT_GT(w.at().z, 5.0f);
    EXPECT_FALSE(w.touched("death"));
  }
  {
    SCOPED_TRACE("level 42: the invisible path");
    enter(42);
    Vec3 b = button();
    // A leap off the ledge anywhere east of the bridge's invisible wall lands on it.
    for (float x : {b.x - 0.9f, 6.0f, 7.4f}) {
      SCOPED_TRACE(x);
      Walker leap(*this, {x, 0.05f, -6.0f});
      EXPECT_TRUE(leap.walk({{x, -2.9f}})) << "on the invisible floor, at " << leap.at().y;
    }
    frames(2);
    Walker w(*this, {b.x, 0.05f, -6.0f});
    ASSERT_TRUE(w.walk({{b.x, -2.9f}})) << "on the invisible floor, at " << w.at().y;
    ASSERT_TRUE(w.walk({{b.x, -2.0f, true}})) << "onto the invisible step, at " << w.at().y;
    ASSERT_TRUE(w.walk({{b.x, b.z, true}})) << "onto the button platform, at " << w.at().y;
    EXPECT_TRUE(w.touched(mainButton()));
  }
}

// Level 43: the extra wall blocks platform 3; the way round by platform 4 still reaches the button.
TEST_F(Route, AShortJumpFromPlatform3TowardTheButtonNeverWedgesInTheGap) {
  // The gap between platform 3 and the button slab is narrower than the player: a jump that
  // falls short lands back on platform 3 (or on the slab), never drops or hangs between them.
  enter(1);
  Vec3 p3 = pos("Pit/Platform3");
  const float top = p3.y + 0.25f;
  for (float from : {-0.3f, 0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 1.6f}) {
    SCOPED_TRACE(from);
    Walker w(*this, {from, top + 0.05f, p3.z});
    w.walk({{3.2f, p3.z, true}});
    EXPECT_GT(w.at().y, top - 0.02f) << "in the gap at " << w.at().x << ", " << w.at().y;
  }
}

TEST_F(Route, Levels6And42ShutTheBridgeAndTheWayLeadsOverThePit) {
  for (int level : {6, 42}) {
    SCOPED_TRACE(level);
    enter(level);
    Vec3 s = start();
    Walker w(*this, s);
    EXPECT_FALSE(w.walk({{-3.0f, s.z}, {-3.0f, 0.0f}})) << "along the bridge";
    EXPECT_LT(w.at().z, -4.5f);
    Walker round(*this, s);
    Vec3 wall = pos(level == 6 ? "LevelProps/ShutBridge" : "Pit/Invisible/Wall");
    float east = wall.x + find(level == 6 ? "LevelProps/ShutBridge" : "Pit/Invisible/Wall")->transform().localScale().x / 2;
    EXPECT_FALSE(round.walk({{east + 0.6f, -5.3f}, {-1.6f, -3.5f, true, true}})) << "round the wall's east end";
    EXPECT_FALSE(round.at().z > -4.5f && round.at().y > -0.3f) << "on the bridge past the wall";
  }
  // Level 6's light gravity carries a jump from the start ledge over the pit onto platform 3;
  // the usual gravity does not.
  for (int level : {6, 1}) {
    SCOPED_TRACE(level);
    enter(level);
    Vec3 p3 = pos("Pit/Platform3");
    Walker w(*this, {p3.x + 0.6f, 0.05f, -5.3f});
    bool landed = w.walk({{p3.x + 0.6f, p3.z, true}});
    EXPECT_EQ(landed, level == 6) << "at " << w.at().y << ", " << w.at().z;
  }
}

// Level 25: the flip turns the walkway hung under the ceiling into a bridge along the east wall
// with a step up to the button, and the usual bridge is shut; on level 1 it is the other way round.
TEST_F(Route, Level25TheFlipBringsDownAWayAndTheUsualBridgeIsShut) {
  for (int level : {1, 25}) {
    SCOPED_TRACE(level);
    enter(level);
    Vec3 s = start(), p3 = pos("Pit/Platform3"), b = button();
    {
      Walker w(*this, s);
      bool usual = w.walk({{s.x, 0.0f}, {p3.x, 0.0f, true}});
      EXPECT_EQ(usual, level == 1) << "along the bridge onto platform 3, at " << w.at().y << ", " << w.at().z;
      if (level == 25) {
        EXPECT_LT(w.at().z, -4.5f) << "the bridge is shut at its south end";
      }
    }
    frames(2);
    Walker w(*this, s);
    bool across = w.walk({{7.0f, s.z}, {7.0f, -2.0f}});
    EXPECT_EQ(across, level == 25) << "along the east wall over the pit, at " << w.at().y << ", " << w.at().z;
    if (level != 25) continue;
    ASSERT_TRUE(w.walk({{7.0f, 0.0f, true}})) << "up the step, at " << w.at().y;
    EXPECT_GT(w.at().y, 0.9f);
    EXPECT_FALSE(w.touched(mainButton()));
    ASSERT_TRUE(w.walk({{b.x, b.z, true}})) << "onto the button platform, at " << w.at().y;
    EXPECT_TRUE(w.touched(mainButton())) << "standing on the button";
    EXPECT_TRUE(doorOpen()) << "the press opened the door";
    Vec3 p4 = pos("Pit/Platform4");
    ASSERT_TRUE(w.walk({{b.x - 0.8f, 1.0f}, {b.x - 0.8f, p4.z, true}, {b.x - 0.8f, 7.0f}, {-3.0f, 7.0f},
                        {-3.0f, 12.8f}}))
        << "down by platform 4 and through the door";
    EXPECT_TRUE(w.touched("Finish"));
    EXPECT_FALSE(w.touched("death"));
  }
}

TEST_F(Route, Level43TheWayRoundThePlatformWall) {
  enter(43);
  Vec3 s = start(), b = button(), p3 = pos("Pit/Platform3"), p4 = pos("Pit/Platform4");
  {
    Walker w(*this, s);
    w.walk({{s.x, 0.0f}, {p3.x, 0.0f, true}});
    EXPECT_LT(w.at().y, 0.5f) << "platform 3 is walled off";
  }
  frames(2);
  Walker w(*this, s);
  float x = b.x - 0.8f;  // west of the loose wall
  ASSERT_TRUE(w.walk({{-3.0f, s.z}, {-3.0f, 6.0f}, {x, 6.0f}, {x, p4.z, true}, {x, p4.z - 1.2f}, {x, 0.0f, true},
                      {b.x, b.z}}));
  EXPECT_TRUE(w.touched(mainButton()));
  (void)p3;
}

// Level 44: "1", then "2", then the red button, in one walk.
TEST_F(Route, Level44TheThreeButtonsInOrderOpenTheDoor) {
  enter(44);
  Vec3 s = start(), one = pos("Props/1"), two = pos("Props/2"), b = button(), p4 = pos("Pit/Platform4");
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{one.x, one.z}, {-3.0f, one.z}, {-3.0f, two.z}, {two.x, two.z}}));
  EXPECT_TRUE(w.touched(find("Props/1/Button")));
  EXPECT_TRUE(w.touched(find("Props/2/Button")));
  EXPECT_FALSE(w.touched(mainButton()));
  float x = b.x - 0.8f;
  ASSERT_TRUE(w.walk({{x, two.z}, {x, 5.6f}, {x, p4.z, true}, {x, p4.z - 1.2f}, {x, 0.0f, true}, {b.x, b.z}}));
  EXPECT_TRUE(w.touched(mainButton()));
}

// Level 15: the laser crosses platform 3 north of its middle, so a jump east off the bridge short
// of the spikes lands clear of it from anywhere in a band wider than a thumb's error; north of it
// the laser meets the player.
TEST_F(Route, Level15TheStepsSouthHalfIsClearOfTheLaser) {
  enter(15);
  struct Case {
    float z;
    bool clear;
  } cases[] = {{-0.9f, true}, {-0.6f, true}, {-0.3f, true}, {0.45f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    Walker w(*this, {-1.5f, 0.05f, c.z});
    bool landed = w.walk({{0.3f, c.z, true}});
    if (c.clear) {
      EXPECT_TRUE(landed) << "onto platform 3, at " << w.at().y;
      EXPECT_FALSE(w.touched("death")) << "the laser";
    } else {
      EXPECT_TRUE(w.touched("death")) << "crossed the laser";
    }
  }
}

// Level 38: with the bridge gone nothing but the bodies leads over the pit: a running jump from
// the start ledge's edge reaches neither step nor the door ledge.
TEST_F(Route, Level38NoJumpCrossesThePitWithoutTheBridge) {
  enter(38);
  EXPECT_FALSE(find("Pit/Platform1")->activeInHierarchy());
  EXPECT_FALSE(find("Pit/Platform2")->activeInHierarchy());
  Vec3 p3 = pos("Pit/Platform3"), p4 = pos("Pit/Platform4");
  for (Vec3 to : {p3, p4, Vec3(-3.0f, 0.0f, 6.0f)}) {
    SCOPED_TRACE(to.x);
    Walker w(*this, {to.x, 0.05f, -5.3f});
    w.walk({{to.x, to.z, true, true}});
    EXPECT_FALSE(w.alive()) << "over the pit at " << w.at().y << ", " << w.at().z;
  }
}

// Level 49: the "LastPoint" line in front of the door can be jumped with a running start.
TEST_F(Route, Level49TheLastLineCanBeJumped) {
  enter(49);
  Core::I->openDoor();
  Vec3 s = start();
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{-3.0f, s.z}, {-3.0f, 5.6f}}));
  ASSERT_TRUE(w.walk({{-3.0f, 6.4f, false, true}, {-3.0f, 11.6f, true, true}, {-3.0f, 12.8f}}));
  EXPECT_TRUE(w.touched("Finish"));
  EXPECT_FALSE(w.touched("LastPoint")) << "jumped clear of the line";
}

// Level 12: the niche behind the start holds the second exit.
TEST_F(Route, Level12TheNicheBehindTheStartIsWalkable) {
  enter(12);
  Vec3 s = start(), exit2 = pos("EndWalls/Finish2/Zone");
  Walker w(*this, s);
  ASSERT_TRUE(w.walk({{exit2.x, s.z}, {exit2.x, exit2.z}}));
  EXPECT_TRUE(w.touched("Finish"));
}

}  // namespace
