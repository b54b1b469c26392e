/*
 * Feeds events into Input and checks the state that comes out: keys and buttons held, pressed or
 * released, axis values, touches, and the refusal of bad input. apply() acts at once, while post()
 * queues an event until the next beginFrame(). beginFrame() also ends the presses, releases and
 * mouse motion of the frame before, whereas held keys, stick positions and axis holds last until
 * changed. Where an event stands relative to beginFrame() therefore decides which frame it belongs
 * to. The last test records a session through the event observer and replays it.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

using namespace platform;

namespace {

void holdKeys(Input& in, std::initializer_list<Key> keys) {
  for (Key k : keys) in.apply(InputEvent::keyDown(k));
}

}  // namespace

TEST(KeyNames, EveryKeyRoundTripsAndOthersAreRefused) {
  // The enumerator with value 0 is left out of the round trip. Running up to Key::Count means a
  // key added before it is covered without changing the test.
  for (size_t i = 1; i < size_t(Key::Count); ++i) {
    Key k = Key(i);
    auto back = keyFromName(keyName(k));
    // Stops the test here, because reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(back) << keyName(k);
    EXPECT_EQ(*back, k) << keyName(k);
  }
  EXPECT_EQ(keyFromName("LShift"), Key::LeftShift);
  EXPECT_EQ(keyFromName("W"), Key::W);
  EXPECT_EQ(keyFromName("f10"), Key::F10);
  // The whole text has to match: "ww" is not read as "w", a leading space is not trimmed, and an
  // empty name is refused.
  for (const char* bad : {"", "unknown", "foo", "ww", "f13", " w"}) EXPECT_FALSE(keyFromName(bad)) << bad;
}

TEST(Keys, PressAndReleaseAreFactsOfOneFrameAndRepeatedDownsAreNoPress) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::Space));
  // A second down event in the same frame leaves the press standing.
  in.apply(InputEvent::keyDown(Key::Space));
  EXPECT_TRUE(in.keyHeld(Key::Space));
  EXPECT_TRUE(in.keyPressed(Key::Space));
  EXPECT_FALSE(in.keyReleased(Key::Space));

  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::Space));  // still held: not a second press
  EXPECT_TRUE(in.keyHeld(Key::Space));
  EXPECT_FALSE(in.keyPressed(Key::Space));

  in.beginFrame();
  in.apply(InputEvent::keyUp(Key::Space));
  EXPECT_FALSE(in.keyHeld(Key::Space));
  EXPECT_TRUE(in.keyReleased(Key::Space));
  // An up event for a key that is already up changes nothing, and the release is gone after the
  // next beginFrame().
  in.apply(InputEvent::keyUp(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.keyReleased(Key::Space));

  // A tap inside one frame is both a press and a release.
  in.apply(InputEvent::keyDown(Key::T));
  in.apply(InputEvent::keyUp(Key::T));
  EXPECT_TRUE(in.keyPressed(Key::T));
  EXPECT_TRUE(in.keyReleased(Key::T));
  EXPECT_FALSE(in.keyHeld(Key::T));
  EXPECT_FALSE(in.keyPressed(Key::Space));
}

TEST(Keys, AnyPressOfAKeyOrPadButtonIsNotedForItsFrameOnly) {
  struct Step {
    const char* what;
    std::vector<InputEvent> events;
    bool pressed;
  };
  // The steps share one Input and run in order, so "held on" relies on the key pressed in the step
  // before. Mouse buttons and fingers do not count as a press here. The final tap counts although
  // the key is up again by the time of the query.
  const Step steps[] = {
      {"nothing", {}, false},
      {"a key goes down", {InputEvent::keyDown(Key::H)}, true},
      {"held on", {InputEvent::keyDown(Key::H)}, false},
      {"released", {InputEvent::keyUp(Key::H)}, false},
      {"the mouse and a finger", {InputEvent::mouseButtonDown(MouseButton::Left, {5, 5}), InputEvent::fingerDown(1, {9, 9})}, false},
      {"a pad button goes down", {InputEvent::controllerButtonDown(ControllerButton::Start)}, true},
      {"and up", {InputEvent::controllerButtonUp(ControllerButton::Start)}, false},
      {"a tap inside one frame", {InputEvent::keyDown(Key::Escape), InputEvent::keyUp(Key::Escape)}, true},
  };
  Input in;
  for (const Step& step : steps) {
    // Posted events take effect in the beginFrame() that follows, so each step's events belong to
    // the frame being checked.
    for (const InputEvent& e : step.events) in.post(e);
    in.beginFrame();
    EXPECT_EQ(in.keyOrPadButtonPressed(), step.pressed) << step.what;
  }
}

TEST(Axes, KeysGiveMinusOneZeroOrOneAtOnce) {
  struct Case {
    std::vector<Key> keys;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, while two keys for the same direction still give 1 and do not add
  // up to 2. Letters and arrows can be mixed, and the full value is there in the first frame
  // without a ramp.
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::D}, 1, 0},
      {{Key::Right}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left}, -1, 0},
      {{Key::W}, 0, 1},
      {{Key::Up}, 0, 1},
      {{Key::S}, 0, -1},
      {{Key::Down}, 0, -1},
      {{Key::A, Key::D}, 0, 0},
      {{Key::A, Key::Right}, 0, 0},
      {{Key::D, Key::Right}, 1, 0},
      {{Key::W, Key::S}, 0, 0},
      {{Key::W, Key::Left}, -1, 1},
      {{Key::Q, Key::E}, 0, 0},
  };
  for (const Case& c : cases) {
    Input in;
    in.beginFrame();
    for (Key k : c.keys) in.apply(InputEvent::keyDown(k));
    EXPECT_EQ(in.axis(InputAxis::Horizontal), c.horizontal) << c.keys.size();
    EXPECT_EQ(in.axis("Vertical"), c.vertical) << c.keys.size();
  }
}

TEST(Axes, LeftStickGivesItsValueOutsideTheDeadZone) {
  struct Case {
    ControllerAxis axis;
    float value;
    float horizontal, vertical;
  };
  // A value of 0.2 still counts as rest, but 0.25 comes through unchanged. The output is not
  // stretched to start from 0 at the edge of the zone, so it jumps there: with a zone of 0.2,
  // stretching would turn 0.25 into 0.0625.
  const Case cases[] = {
      {ControllerAxis::LeftX, 0.1f, 0, 0},
      {ControllerAxis::LeftX, 0.2f, 0, 0},
      {ControllerAxis::LeftX, -0.2f, 0, 0},
      {ControllerAxis::LeftX, 0.25f, 0.25f, 0},
      {ControllerAxis::LeftX, -0.6f, -0.6f, 0},
      {ControllerAxis::LeftX, 1.0f, 1.0f, 0},
      {ControllerAxis::LeftX, 3.0f, 1.0f, 0},  // clamped to the stick's travel
      {ControllerAxis::LeftY, 0.7f, 0, 0.7f},
      {ControllerAxis::LeftY, -0.15f, 0, 0},
      {ControllerAxis::RightX, 0.9f, 0, 0},  // the right stick looks, it does not walk
  };
  for (const Case& c : cases) {
    Input in;
    in.apply(InputEvent::controllerAxisMotion(c.axis, c.value));
    EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), c.horizontal) << c.value;
    EXPECT_FLOAT_EQ(in.axis(InputAxis::Vertical), c.vertical) << c.value;
  }

  Input in;
  // 0.4 would pass the default zone, so a reading of 0 shows that the wider setting is in use.
  in.setStickDeadZone(0.5f);
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, 0.4f));
  EXPECT_EQ(in.axis(InputAxis::Horizontal), 0.0f);
}

TEST(Axes, TheStrongestSourceWinsAndAHeldValueStaysUntilChanged) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::axisHold("Horizontal", 0.3f));
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), 0.3f);
  // The source with the greater magnitude wins and keeps its sign. The hold of 0.3 and the stick
  // at -0.6 give -0.6, not their sum of -0.3.
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, -0.6f));
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), -0.6f);
  holdKeys(in, {Key::D});
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), 1.0f);
  in.apply(InputEvent::keyUp(Key::D));
  // With the key up and the stick centred, the hold of 0.3 shows through again. It was covered by
  // the stronger sources, not overwritten.
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, 0.0f));

  for (int frame = 0; frame < 3; ++frame) {
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), 0.3f) << frame;
  }
  in.apply(InputEvent::axisHold("Mouse Y", -2.0f));  // a pad axis cannot go past its stop
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseY), -1.0f);
  // Ending one held axis must leave the other hold in place, as the last check shows. A held Mouse
  // Y also needs no right button, unlike real mouse motion.
  in.apply(InputEvent::axisHold("Horizontal", 0.0f));
  EXPECT_EQ(in.axis(InputAxis::Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseY), -1.0f);
}

TEST(Axes, MouseLookCountsOnlyWhileTheRightButtonIsHeldWithYUp) {
  struct Case {
    bool rightHeld;
    glm::vec2 motionPx;  // y up
    float mouseX, mouseY;
  };
  // Ten pixels give 1.0. The result may go beyond 1, as 25 pixels give 2.5, so mouse motion is not
  // clamped the way sticks and holds are.
  const Case cases[] = {
      {true, {10, 0}, 1.0f, 0},
      {true, {-25, 0}, -2.5f, 0},
      {true, {0, 10}, 0, 1.0f},
      {true, {0, -4}, 0, -0.4f},
      {false, {10, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    Input in;
    in.setScreenSize({800, 600});
    in.beginFrame();
    glm::vec2 at(400, 300);
    // Sets the starting position before the button goes down, so that the moves below are measured
    // from (400, 300).
    in.apply(InputEvent::mouseMove(at));
    if (c.rightHeld) in.apply(InputEvent::mouseButtonDown(MouseButton::Right, at));
    // Two moves in one frame add up.
    in.apply(InputEvent::mouseMove(at + c.motionPx * 0.5f));
    // The event carries a position, not a step: after the halfway point this adds only the
    // remaining half, for a total of motionPx.
    in.apply(InputEvent::mouseMove(at + c.motionPx));
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), c.mouseX) << c.motionPx.x << "," << c.motionPx.y;
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), c.mouseY) << c.motionPx.x << "," << c.motionPx.y;
    // The button is still held, but motion belongs to a single frame, so both axes return to 0.
    in.beginFrame();
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Mouse Y"), 0.0f);
  }
}

TEST(Axes, LockedCursorMotionAndTheRightStickLook) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::mouseButtonDown(MouseButton::Right, {10, 10}));
  // With the cursor locked the position stays and only the motion is reported.
  in.apply(InputEvent::mouseMotion({10, 10}, {-30, 5}));
  // The stored motion of (-30, 5) is used although the position did not change, at the same 0.1
  // per pixel as ordinary moves.
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseX), -3.0f);
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseY), 0.5f);

  in.beginFrame();
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::RightX, 0.5f));
  // 0.1 lies inside the dead zone, so the right stick is filtered like the left one.
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::RightY, 0.1f));
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseX), 0.5f);
  EXPECT_EQ(in.axis(InputAxis::MouseY), 0.0f);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseX), 0.5f);  // a stick is held, not a motion
}

TEST(NamedButtons, TriggersAreHeldAboveHalfAndEdgesFollowTheCrossing) {
  struct Step {
    float leftTrigger;
    bool held, pressed, released;
  };
  // One Input runs through all steps, so each edge depends on the value before it. Exactly 0.5 is
  // not yet held; 0.51 gives the press; moving between 0.9 and 0.6 gives no edge; 0.3 gives the
  // release.
  const Step steps[] = {
      {0.5f, false, false, false}, {0.51f, true, true, false}, {0.9f, true, false, false},
      {0.6f, true, false, false},  {0.3f, false, false, true}, {0.0f, false, false, false},
  };
  Input in;
  for (const Step& s : steps) {
    in.beginFrame();
    in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftTrigger, s.leftTrigger));
    EXPECT_EQ(in.buttonHeld(InputButton::LeftTrigger), s.held) << s.leftTrigger;
    EXPECT_EQ(in.buttonPressed("LeftTrigger"), s.pressed) << s.leftTrigger;
    EXPECT_EQ(in.buttonReleased("LeftTrigger"), s.released) << s.leftTrigger;
    EXPECT_FALSE(in.buttonHeld("RightTrigger"));
  }
}

TEST(NamedButtons, HoldsSpaceAndTheSouthButton) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::buttonHold("RightTrigger", true));
  EXPECT_TRUE(in.buttonPressed(InputButton::RightTrigger));
  in.apply(InputEvent::controllerAxisMotion(ControllerAxis::RightTrigger, 1.0f));
  // A named button stays down while any of its sources holds it. Dropping the hold must not report
  // a release, because the trigger at 1.0 remains.
  in.apply(InputEvent::buttonHold("RightTrigger", false));
  EXPECT_TRUE(in.buttonHeld(InputButton::RightTrigger));  // the trigger still holds it
  EXPECT_FALSE(in.buttonReleased(InputButton::RightTrigger));

  in.apply(InputEvent::keyDown(Key::Space));
  EXPECT_TRUE(in.buttonPressed("Jump"));
  in.apply(InputEvent::controllerButtonDown(ControllerButton::South));
  // "Jump" is fed by both Space and the south button, so letting go of Space leaves it held.
  in.apply(InputEvent::keyUp(Key::Space));
  EXPECT_TRUE(in.buttonHeld("Jump"));
  EXPECT_TRUE(in.controllerButtonPressed(ControllerButton::South));
  // Removing the controller clears its buttons and triggers together. Both named buttons lose
  // their last source, and the south button reports a release as if it had been let go.
  in.apply(InputEvent::controllerRemoved());
  EXPECT_FALSE(in.buttonHeld("Jump"));
  EXPECT_FALSE(in.buttonHeld("RightTrigger"));
  EXPECT_TRUE(in.controllerButtonReleased(ControllerButton::South));
}

TEST(InputErrors, UnknownNamesAndBadValuesAreRefusedWithoutEffect) {
  Input in;
  in.beginFrame();
  try {
    in.apply(InputEvent::axisHold("Horizonal", 1.0f));
    FAIL() << "no error for a misspelt axis";
  } catch (const std::invalid_argument& e) {
    // The message must quote the wrong name and also list valid ones, so that a misspelling can be
    // put right from the error alone.
    EXPECT_NE(std::string(e.what()).find("\"Horizonal\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Mouse X"), std::string::npos) << e.what();
  }
  EXPECT_THROW(in.apply(InputEvent::buttonHold("Fire", true)), std::invalid_argument);
  // "Jump" is a button, not an axis, so a known name of the wrong kind is refused too. post()
  // checks the event when called and does not leave the error to the next beginFrame().
  EXPECT_THROW(in.post(InputEvent::axisHold("Jump", 1.0f)), std::invalid_argument);
  in.post(InputEvent::keyDown(Key::W));
  EXPECT_THROW(in.post(InputEvent::buttonHold("Horizontal", true)), std::invalid_argument);
  in.beginFrame();  // the good event posted between two bad ones still arrives
  EXPECT_TRUE(in.keyPressed(Key::W));
  in.apply(InputEvent::keyUp(Key::W));
  // Axis names must match in letter case as well.
  EXPECT_THROW(in.axis("mouse x"), std::invalid_argument);
  EXPECT_THROW(in.buttonHeld("Trigger"), std::invalid_argument);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(in.apply(InputEvent::axisHold("Vertical", nan)), std::invalid_argument);
  // Infinity is refused, while a finite value beyond the range, such as 3, is clamped.
  EXPECT_THROW(in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, inf)),
               std::invalid_argument);
  EXPECT_THROW(in.apply(InputEvent::fingerDown(1, {nan, 3})), std::invalid_argument);
  // Key::Count is one past the last key and serves here as a value that names none.
  InputEvent badKey = InputEvent::keyDown(Key::Count);
  EXPECT_THROW(in.apply(badKey), std::invalid_argument);
  // The refused events must leave no trace: both axes still read 0 and no touch has begun.
  EXPECT_EQ(in.axis(InputAxis::Vertical), 0.0f);
  EXPECT_EQ(in.axis(InputAxis::Horizontal), 0.0f);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.fingerEvents().empty());

  EXPECT_THROW(in.setScreenSize({-1, 600}), std::invalid_argument);
  // There are no touches, so even index 0 is out of range.
  EXPECT_THROW(in.touch(0), std::out_of_range);
  EXPECT_THROW(in.touch(-1), std::out_of_range);
}

TEST(InputRecording, ARecordedSessionReplaysToTheSameState) {
  struct Frame {
    std::vector<InputEvent> events;
  };
  std::vector<Frame> frames = {
      {{InputEvent::mouseMove({100, 100}), InputEvent::mouseButtonDown(MouseButton::Right, {100, 100}),
        InputEvent::keyDown(Key::W)}},
      {{InputEvent::mouseMove({130, 90}), InputEvent::fingerDown(5, {10, 20})}},
      {{InputEvent::fingerMove(5, {15, 20}), InputEvent::axisHold("Horizontal", -0.5f),
        InputEvent::mouseButtonDown(MouseButton::Left, {130, 90})}},
  };
  Input live;
  std::vector<std::vector<InputEvent>> recorded;
  // The observer appends to the newest entry, so the loop below must add a frame's list before it
  // applies that frame's events; back() on an empty vector is undefined.
  live.setEventObserver([&](const InputEvent& e) { recorded.back().push_back(e); });
  for (const Frame& f : frames) {
    live.beginFrame();
    recorded.emplace_back();
    for (const InputEvent& e : f.events) live.apply(e);
  }
  // The motion is stored, not left to be worked out again from wherever the mouse is.
  ASSERT_EQ(recorded[1].size(), 2u);
  EXPECT_TRUE(recorded[1][0].hasDelta);
  // The event was made with a position only. The observer receives it with the motion filled in:
  // (130, 90) - (100, 100) = (30, -10).
  EXPECT_EQ(recorded[1][0].delta, glm::vec2(30, -10));

  Input replay;
  replay.apply(InputEvent::mouseMove({500, 500}));  // started elsewhere: must not matter
  for (const auto& events : recorded) {
    replay.beginFrame();
    for (const InputEvent& e : events) replay.apply(e);
    // Comparing addresses picks out the second recorded frame. It works only because the loop
    // variable is a reference; a copy would never match.
    if (&events == &recorded[1]) {
      // The right button is held from the first frame, so the recorded motion of 30 pixels reads
      // as 3.0.
      EXPECT_FLOAT_EQ(replay.axis(InputAxis::MouseX), 3.0f);
      EXPECT_FLOAT_EQ(replay.axis(InputAxis::MouseY), -1.0f);
    }
  }
  EXPECT_EQ(replay.axis(InputAxis::Horizontal), live.axis(InputAxis::Horizontal));
  EXPECT_EQ(replay.axis(InputAxis::Vertical), live.axis(InputAxis::Vertical));
  EXPECT_EQ(replay.mousePosition(), live.mousePosition());
  // Unequal counts must end the test here, since touch(i) throws for an index past the end.
  ASSERT_EQ(replay.touchCount(), live.touchCount());
  for (int i = 0; i < live.touchCount(); ++i) {
    EXPECT_EQ(replay.touch(i).fingerId, live.touch(i).fingerId);
    EXPECT_EQ(replay.touch(i).position, live.touch(i).position);
    EXPECT_EQ(replay.touch(i).phase, live.touch(i).phase);
  }
  EXPECT_EQ(replay.pointerPosition(), live.pointerPosition());
}
