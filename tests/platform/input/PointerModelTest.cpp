#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

class PointerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    in.setScreenSize({800, 600});
    in.beginFrame();
  }

  std::vector<int> ids() const {
    std::vector<int> out;
    for (const Touch& t : in.touches()) out.push_back(t.fingerId);
    return out;
  }

  // Phases as letters (B, M, S, E) in touch order, so a sequence reads at a glance.
  std::string phases() const {
    std::string out;
    for (const Touch& t : in.touches()) out += "BMSE"[int(t.phase)];
    return out;
  }

  std::string events() const {
    std::string out;
    for (const FingerEvent& e : in.fingerEvents())
      out += std::string(out.empty() ? "" : " ") + "BMSE"[int(e.phase)] +
             std::to_string(e.fingerId) + (e.canceled ? "!" : "");
    return out;
  }

  Input in;
};

}  // namespace

TEST_F(PointerModel, AMousePressIsFingerZero) {
  in.apply(InputEvent::mouseMove({100, 50}));
  EXPECT_EQ(in.touchCount(), 0);  // hovering is no touch
  in.apply(InputEvent::mouseButtonDown(MouseButton::Left, {100, 50}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).position, glm::vec2(100, 50));
  EXPECT_EQ(phases(), "B");
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 50));

  in.beginFrame();
  EXPECT_EQ(phases(), "S");
  EXPECT_FALSE(in.pointerPressed());
  in.apply(InputEvent::mouseMove({110, 45}));
  EXPECT_EQ(phases(), "M");
  EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(10, -5));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(110, 45));

  in.beginFrame();
  in.apply(InputEvent::mouseButtonUp(MouseButton::Left, {112, 45}));
  EXPECT_EQ(phases(), "E");
  EXPECT_EQ(in.touch(0).position, glm::vec2(112, 45));
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(events(), "M0 E0");

  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerReleased());
  // Other mouse buttons are no finger.
  in.apply(InputEvent::mouseButtonDown(MouseButton::Right, {1, 1}));
  in.apply(InputEvent::mouseButtonDown(MouseButton::Middle, {1, 1}));
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerPressed());
}

TEST_F(PointerModel, ATouchDrivesThePrimaryPointerAndLaterFingersDoNot) {
  in.apply(InputEvent::fingerDown(71, {300, 200}));
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(300, 200));

  in.beginFrame();
  in.apply(InputEvent::fingerDown(72, {600, 100}));
  EXPECT_FALSE(in.pointerPressed());  // a second finger is no second press
  EXPECT_EQ(in.pointerPosition(), glm::vec2(300, 200));
  in.apply(InputEvent::fingerMove(72, {620, 100}));
  in.apply(InputEvent::fingerMove(71, {310, 210}));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(310, 210));
  EXPECT_EQ(ids(), (std::vector<int>{0, 1}));
  EXPECT_EQ(phases(), "MB");

  in.beginFrame();
  in.apply(InputEvent::fingerUp(72));
  EXPECT_FALSE(in.pointerReleased());
  EXPECT_TRUE(in.pointerHeld());
  in.apply(InputEvent::fingerUp(71));
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(310, 210));  // a lift without a position stays put

  // The pointer stays free until every finger is up: a finger left down does not take it over.
  in.beginFrame();
  in.apply(InputEvent::fingerDown(1, {10, 10}));
  in.apply(InputEvent::fingerDown(2, {20, 20}));
  in.apply(InputEvent::fingerUp(1));
  in.beginFrame();
  in.apply(InputEvent::fingerMove(2, {25, 25}));
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 10));
}

TEST_F(PointerModel, TheMouseIsNoFingerWhileARealFingerIsDown) {
  in.apply(InputEvent::fingerDown(9, {50, 60}));
  in.apply(InputEvent::mouseButtonDown(MouseButton::Left, {400, 400}));
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.mouseButtonHeld(MouseButton::Left));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 60));
  EXPECT_EQ(events(), "B0");
  in.apply(InputEvent::mouseMove({420, 400}));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(50, 60));
  in.apply(InputEvent::mouseButtonUp(MouseButton::Left, {420, 400}));
  EXPECT_TRUE(in.pointerHeld());  // still the finger's

  // Mouse first: it is finger 0, and a real finger joining it is finger 1.
  in.apply(InputEvent::fingerUp(9));
  in.beginFrame();
  in.apply(InputEvent::mouseButtonDown(MouseButton::Left, {5, 5}));
  in.apply(InputEvent::fingerDown(3, {7, 7}));
  EXPECT_EQ(ids(), (std::vector<int>{0, 1}));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(5, 5));
  in.apply(InputEvent::mouseButtonUp(MouseButton::Left, {5, 5}));
  EXPECT_TRUE(in.pointerReleased());
}

TEST_F(PointerModel, EachFingerGetsTheLowestFreeId) {
  // A step may start a new frame, then lifts and lands fingers (by device id) and checks the
  // ids of the fingers down, in touch order.
  struct Step {
    std::vector<int64_t> up, down;
    bool nextFrame;
    std::vector<int> expectIds;
  };
  const Step steps[] = {
      {{}, {10, 11, 12}, false, {0, 1, 2}},
      {{11}, {}, false, {0, 2}},
      {{}, {13}, true, {0, 2, 1}},          // 1 is free from the next frame on, and reused
      {{}, {14}, false, {0, 2, 1, 3}},
      {{10}, {15}, false, {2, 1, 3, 4}},    // 0 lifted this frame is not yet free
      {{}, {16}, true, {2, 1, 3, 4, 0}},
      {{12, 13, 14, 15, 16}, {}, false, {}},
      {{}, {17}, true, {0}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    if (s.nextFrame) in.beginFrame();
    for (int64_t f : s.up) in.apply(InputEvent::fingerUp(f));
    for (int64_t f : s.down) in.apply(InputEvent::fingerDown(f, {float(f), 0}));
    std::vector<int> live;
    for (const Touch& t : in.touches())
      if (t.phase != TouchPhase::Ended) live.push_back(t.fingerId);
    EXPECT_EQ(live, s.expectIds) << "step " << i;
    std::set<int> unique;  // lifted fingers included: no two touches of a frame share an id
    for (const Touch& t : in.touches()) EXPECT_TRUE(unique.insert(t.fingerId).second) << "step " << i;
  }
}

TEST_F(PointerModel, NothingArrivesTwice) {
  in.apply(InputEvent::fingerDown(4, {1, 1}));
  in.apply(InputEvent::fingerDown(4, {2, 2}));  // the same finger again
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).position, glm::vec2(1, 1));
  in.apply(InputEvent::mouseButtonDown(MouseButton::Left, {1, 1}));
  in.apply(InputEvent::mouseButtonDown(MouseButton::Left, {1, 1}));
  EXPECT_EQ(in.touchCount(), 1);
  in.apply(InputEvent::fingerMove(4, {1, 1}));  // no motion, no event
  in.apply(InputEvent::fingerUp(4));
  in.apply(InputEvent::fingerUp(4));
  in.apply(InputEvent::fingerMove(4, {9, 9}));  // a lifted finger stays lifted
  in.apply(InputEvent::fingerUp(99));            // never down
  EXPECT_EQ(events(), "B0 E0");
  EXPECT_EQ(in.touch(0).position, glm::vec2(1, 1));
}

TEST_F(PointerModel, ATapInsideOneFrameIsAPressAndARelease) {
  in.apply(InputEvent::fingerDown(1, {40, 30}));
  in.apply(InputEvent::fingerMove(1, {42, 30}));
  in.apply(InputEvent::fingerUpAt(1, {44, 31}));
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(phases(), "E");
  EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(4, 1));
  EXPECT_EQ(events(), "B0 M0 M0 E0");  // the lift moved it once more
}

TEST_F(PointerModel, PhasesAcrossFrames) {
  in.apply(InputEvent::fingerDown(1, {0, 0}));
  in.apply(InputEvent::fingerMove(1, {5, 0}));
  EXPECT_EQ(phases(), "B");  // moving after landing in the same frame is still the landing
  in.beginFrame();
  EXPECT_EQ(phases(), "S");
  EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(0, 0));
  in.apply(InputEvent::fingerMove(1, {5, 0}));
  EXPECT_EQ(phases(), "S");
  in.apply(InputEvent::fingerMove(1, {5, 3}));
  EXPECT_EQ(phases(), "M");
  in.beginFrame();
  EXPECT_EQ(phases(), "S");
  in.apply(InputEvent::fingerUp(1));
  EXPECT_EQ(phases(), "E");
  in.beginFrame();
  EXPECT_EQ(phases(), "");
}

TEST_F(PointerModel, EveryFingerIsReleasedOnFocusLossAndInTheBackground) {
  for (InputEvent release : {InputEvent::focusLost(), InputEvent::background()}) {
    Input in;
    in.beginFrame();
    in.apply(InputEvent::fingerDown(1, {10, 10}));
    in.apply(InputEvent::fingerDown(2, {20, 20}));
    in.apply(InputEvent::mouseButtonDown(MouseButton::Right, {0, 0}));
    in.apply(InputEvent::keyDown(Key::W));
    in.apply(InputEvent::controllerAxisMotion(ControllerAxis::LeftX, 1.0f));
    in.apply(InputEvent::axisHold("Vertical", 0.5f));
    in.beginFrame();

    in.apply(release);
    int ended = 0;
    for (const FingerEvent& e : in.fingerEvents()) ended += e.phase == TouchPhase::Ended && e.canceled;
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.keyReleased(Key::W));
    EXPECT_FALSE(in.mouseButtonHeld(MouseButton::Right));
    EXPECT_EQ(in.axis(InputAxis::Horizontal), 0.0f);
    EXPECT_FLOAT_EQ(in.axis(InputAxis::Vertical), 0.5f);  // a script's hold is no hardware

    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // The lifts that come late change nothing, and the ids start again from 0.
    in.apply(InputEvent::fingerUp(1));
    in.apply(InputEvent::keyUp(Key::W));
    EXPECT_TRUE(in.fingerEvents().empty());
    EXPECT_FALSE(in.keyReleased(Key::W));
    in.apply(InputEvent::fingerDown(2, {5, 5}));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  }
}
