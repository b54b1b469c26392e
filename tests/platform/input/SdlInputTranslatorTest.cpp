/*
 * Feeds hand-built SDL events to the translator and checks the state that Input reports
 * afterwards. The small builders fill in an otherwise zeroed SDL_Event. The fixture's send()
 * passes it to the translator, which posts steps to Input, and then applies those steps at once.
 * beginFrame() separates frames: it drops the pressed and released edges and the finger events of
 * the frame before, so tests call it wherever an old edge could hide a new one. The last test
 * replaces the builders with SDL's real queue and a virtual pad.
 */
#include "platform/input/SdlInputTranslator.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// A non-zero repeat marks the auto-repeat that SDL sends while a key stays down. The state is
// derived from the type so that the two cannot disagree.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = code;
  return e;
}

// The position is in window units from the top left, as SDL gives it. Passing SDL_TOUCH_MOUSEID as
// which marks the event as SDL's mouse copy of a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The relative motion is passed separately and never computed from x and y, so a test can place
// the pointer without turning the view.
SDL_Event mouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

// Here x and y are fractions of the window with y growing downward, not pixels. Values below 0 or
// above 1 are legal input for a finger outside the window.
SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The raw value runs from -32768 to 32767. The pad's instance id stays 0, which matters in the
// removal test.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Only the event type tells press from release here; the state field is left at zero for both.
SDL_Event padButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// SDL puts every window change under one event type, so the kind of change goes into the nested
// event field.
SDL_Event windowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

// For events whose type says enough. A caller can still fill in more fields on the returned copy,
// as the pad removal does.
SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class Translator : public ::testing::Test {
 protected:
  // With 800x600 pixels, a fraction of 0.5 lands on 400 across and 300 up, which is what the
  // expected positions below rest on.
  void SetUp() override {
    in.setScreenSize({800, 600});
    in.beginFrame();
  }
  // What the translator posts is applied at once, so one frame can hold several steps.
  void send(const SDL_Event& e) {
    sdl.handle(e);
    in.applyPosted();
  }

  Input in;
  // Must stay declared after in: members are built in order, and the translator is constructed
  // from that Input.
  SdlInputTranslator sdl{in};
};

}  // namespace

TEST_F(Translator, KeyRepeatsAreIgnored) {
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  EXPECT_TRUE(in.keyPressed(Key::W));
  // The new frame clears the first press, so keyPressed() can only become true again if a repeat
  // is wrongly taken as a press.
  in.beginFrame();
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  EXPECT_TRUE(in.keyHeld(Key::W));
  EXPECT_FALSE(in.keyPressed(Key::W));
  send(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
  EXPECT_TRUE(in.keyReleased(Key::W));
  in.beginFrame();
  // A repeat arriving after the release (focus came back with the key down) is no press either.
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  EXPECT_FALSE(in.keyHeld(Key::W));
}

TEST_F(Translator, ScancodesMapToKeysByPosition) {
  // Scancodes name physical positions, so the expected keys do not depend on the keyboard layout
  // of the machine that runs the test.
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_Z, Key::Z},          {SDL_SCANCODE_1, Key::Digit1},
      {SDL_SCANCODE_9, Key::Digit9},     {SDL_SCANCODE_0, Key::Digit0},
      {SDL_SCANCODE_F1, Key::F1},        {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_UP, Key::Up},        {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_TAB, Key::Tab},
  };
  for (auto [code, key] : cases) {
    in.beginFrame();
    send(keyEvent(SDL_KEYDOWN, code));
    EXPECT_TRUE(in.keyPressed(key)) << keyName(key);
    send(keyEvent(SDL_KEYUP, code));
    // The key counts as up as soon as the release is applied, within the same frame as its press.
    EXPECT_FALSE(in.keyHeld(key)) << keyName(key);
  }
}

TEST_F(Translator, FingerFractionsBecomePixelsFromTheBottomLeftUnclamped) {
  struct Case {
    float x, y;
    glm::vec2 pixels;
  };
  // The rule is x * 800 and (1 - y) * 600. For {0.25, 0.5} that gives 200 and 300. For {-0.1, 1.2}
  // it gives -80 and -120, so a finger beyond the edge keeps its true place instead of sticking to
  // the border.
  const Case cases[] = {
      {0.0f, 0.0f, {0, 600}},   {1.0f, 1.0f, {800, 0}},       {0.25f, 0.5f, {200, 300}},
      {0.5f, 0.1f, {400, 540}}, {-0.1f, 1.2f, {-80, -120}},   {1.5f, -0.5f, {1200, 900}},
  };
  for (const Case& c : cases) {
    in.beginFrame();
    send(finger(SDL_FINGERDOWN, 3, 8, c.x, c.y));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_FLOAT_EQ(in.touch(0).position.x, c.pixels.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(in.touch(0).position.y, c.pixels.y) << c.x << "," << c.y;
    // The finger must be lifted and a frame begun before the next case, or touch(0) would not be
    // the newly placed finger.
    send(finger(SDL_FINGERUP, 3, 8, c.x, c.y));
    in.beginFrame();
  }
}

TEST_F(Translator, MousePositionsArePixelCentresFromTheBottomLeft) {
  // Half a unit is added to reach the centre, then y is flipped: row 0 becomes 600 - 0.5 = 599.5
  // and row 599 becomes 0.5.
  send(mouseMotion(0, 0, 0, 0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(0.5f, 599.5f));
  send(mouseMotion(799, 599, 0, 0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(799.5f, 0.5f));
  // High-DPI: a window of 400x300 units drawn with 800x600 pixels.
  sdl.setWindowSize({400, 300});
  // Each window unit now covers two pixels, and the half is added before scaling: (100 + 0.5) * 2
  // = 201 and 600 - (50 + 0.5) * 2 = 499.
  send(mouseMotion(100, 50, 0, 0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(201, 499));
  // Under the fixture's policy a left press also acts as a finger, so together with the real
  // finger there are two touches, in the order they began.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  send(finger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f));
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).position, glm::vec2(201, 499));  // the mouse's finger
  EXPECT_EQ(in.touch(1).position, glm::vec2(400, 300));  // fractions of the pixels, not units
}

TEST_F(Translator, RightButtonMouseLookIsPositiveRightAndUp) {
  struct Case {
    int xrel, yrel;  // SDL: y grows downward
    bool right;
    float mouseX, mouseY;
  };
  // Ten units of motion make 1.0 on the axis, and y changes sign: yrel 20 is a move down and gives
  // -2.0. The last case has the same kind of motion without the right button and must leave both
  // axes at 0.
  const Case cases[] = {
      {10, 0, true, 1.0f, 0},  {-10, 0, true, -1.0f, 0}, {0, -10, true, 0, 1.0f},
      {0, 20, true, 0, -2.0f}, {10, -10, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Motion belongs to one frame. Without this step the second case would add its -1.0 to the 1.0
    // of the first.
    in.beginFrame();
    if (c.right) send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 300));
    send(mouseMotion(400 + c.xrel, 300 + c.yrel, c.xrel, c.yrel));
    EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseX), c.mouseX) << c.xrel << "," << c.yrel;
    EXPECT_FLOAT_EQ(in.axis(InputAxis::MouseY), c.mouseY) << c.xrel << "," << c.yrel;
    if (c.right) send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 400, 300));
  }
  // A finger dragged while the right button is held does not look through SDL's mouse copy.
  in.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 300));
  // The touch mouse id makes this a copy, so it is dropped whole: the axis stays 0 and the pointer
  // stays where the button press put it, at 400.5 and 600 - 300.5 = 299.5.
  send(mouseMotion(420, 300, 20, 0, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(in.axis(InputAxis::MouseX), 0.0f);
  EXPECT_EQ(in.mousePosition(), glm::vec2(400.5f, 299.5f));
}

// Each case is one gesture as SDL delivers it: the event and the copy SDL makes of it.
TEST(TranslatorDuplicates, NothingArrivesTwice) {
  struct Case {
    const char* name;
    MouseTouchPolicy policy;
    bool fromMouse;  // the gesture is a mouse drag (else a finger on a touch screen)
    bool leftHeldDuringDrag;
  };
  // The left button reads as held only in the third case, where the mouse event itself is taken.
  // In the fourth the finger copy is taken in its place, and in the two touch cases the mouse
  // event is the copy.
  const Case cases[] = {
      {"touch, mouse copy dropped", MouseTouchPolicy::MouseIsFinger, false, false},
      {"touch, other policy", MouseTouchPolicy::MouseTouchesAreFingers, false, false},
      {"mouse, finger copy dropped", MouseTouchPolicy::MouseIsFinger, true, true},
      {"mouse, finger copy taken", MouseTouchPolicy::MouseTouchesAreFingers, true, false},
  };
  for (const Case& c : cases) {
    // A fresh Input and translator per case keep fingers and buttons of one policy out of the
    // next.
    Input in;
    in.setScreenSize({800, 600});
    SdlInputTranslator sdl(in, c.policy);
    auto send = [&](const SDL_Event& e) {
      sdl.handle(e);
      in.applyPosted();
    };
    // SDL marks its copies by reserved ids: SDL_MOUSE_TOUCHID on fingers made from the mouse,
    // SDL_TOUCH_MOUSEID on mouse events made from a touch. The plain 5 and 0 stand for genuine
    // devices.
    const SDL_TouchID device = c.fromMouse ? SDL_MOUSE_TOUCHID : 5;
    const Uint32 mouse = c.fromMouse ? 0 : SDL_TOUCH_MOUSEID;
    in.beginFrame();
    // SDL sends the source first, then its copy, at the same spot (400, 300).
    if (c.fromMouse) send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, mouse));
    send(finger(SDL_FINGERDOWN, device, 0, 0.5f, 0.5f));
    if (!c.fromMouse) send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, mouse));
    // A copy that slipped through would make this 2. It is an ASSERT because the later steps index
    // the first event.
    ASSERT_EQ(in.fingerEvents().size(), 1u) << c.name;
    EXPECT_EQ(in.touchCount(), 1) << c.name;
    EXPECT_TRUE(in.pointerPressed()) << c.name;
    EXPECT_EQ(in.mouseButtonHeld(MouseButton::Left), c.leftHeldDuringDrag) << c.name;

    in.beginFrame();
    // Both events describe the same spot, since 0.6 * 800 = 480. From here on the mouse event goes
    // first for either source, so the result must not depend on the copy coming second.
    send(mouseMotion(480, 300, 80, 0, mouse));
    send(finger(SDL_FINGERMOTION, device, 0, 0.6f, 0.5f));
    ASSERT_EQ(in.fingerEvents().size(), 1u) << c.name;
    EXPECT_EQ(in.fingerEvents()[0].phase, TouchPhase::Moved) << c.name;
    // The tolerance covers both routes: a mouse position is a pixel centre, 480.5, while a finger
    // fraction gives 480.
    EXPECT_NEAR(in.pointerPosition().x, 480.0f, 0.5f) << c.name;

    in.beginFrame();
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 480, 300, mouse));
    send(finger(SDL_FINGERUP, device, 0, 0.6f, 0.5f));
    ASSERT_EQ(in.fingerEvents().size(), 1u) << c.name;
    EXPECT_EQ(in.fingerEvents()[0].phase, TouchPhase::Ended) << c.name;
    EXPECT_TRUE(in.pointerReleased()) << c.name;
    EXPECT_FALSE(in.pointerHeld()) << c.name;
  }
}

TEST(TranslatorPolicy, FollowsTheMouseTouchHint) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  EXPECT_EQ(SdlInputTranslator::policyFromHints(), MouseTouchPolicy::MouseTouchesAreFingers);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  EXPECT_EQ(SdlInputTranslator::policyFromHints(), MouseTouchPolicy::MouseIsFinger);
  // Hints are global to the process, so the default is put back for whatever test runs next.
  SDL_ResetHint(SDL_HINT_MOUSE_TOUCH_EVENTS);
}

TEST_F(Translator, GamePadSticksTriggersAndButtons) {
  // SDL reports up as negative, so the sign is flipped: full deflection of -32768 reads as exactly
  // +1.
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed fully up
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Vertical), 1.0f);
  // 3000 is about 0.09 of the range and falls in the dead zone, which must give a true 0, hence
  // the exact comparison.
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // resting drift
  EXPECT_EQ(in.axis(InputAxis::Horizontal), 0.0f);
  send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Horizontal), 1.0f);
  // Half deflection reads as half, so values outside the dead zone are not stretched to make up
  // for it.
  send(padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 16384));  // pulled down: look down
  EXPECT_NEAR(in.axis(InputAxis::MouseY), -0.5f, 1e-4f);
  // A trigger is an axis that acts as a button. 12000, about 0.37 of the range, is not yet a
  // press, while 20000, about 0.61, is.
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 12000));
  EXPECT_FALSE(in.buttonHeld(InputButton::LeftTrigger));
  send(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000));
  EXPECT_TRUE(in.buttonPressed(InputButton::LeftTrigger));
  // One physical button feeds two views: the controller button by position and the game action
  // Jump.
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(in.controllerButtonPressed(ControllerButton::South));
  EXPECT_TRUE(in.buttonPressed(InputButton::Jump));
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y));
  EXPECT_TRUE(in.controllerButtonHeld(ControllerButton::North));

  SDL_Event removed = plain(SDL_CONTROLLERDEVICEREMOVED);
  // The pad events above carry id 0, yet a removal with id 42 still clears everything the pad
  // held.
  removed.cdevice.which = 42;
  send(removed);
  EXPECT_EQ(in.axis(InputAxis::Vertical), 0.0f);
  // No frame was begun since the presses, so press and release both fall in this frame and the
  // release edge must still show.
  EXPECT_TRUE(in.buttonReleased(InputButton::LeftTrigger));
  EXPECT_TRUE(in.buttonReleased(InputButton::Jump));
  EXPECT_FALSE(in.controllerButtonHeld(ControllerButton::North));
}

TEST_F(Translator, FocusLossAndBackgroundReleaseEveryFinger) {
  for (SDL_Event release : {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                            plain(SDL_APP_WILLENTERBACKGROUND),
                            plain(SDL_APP_DIDENTERBACKGROUND)}) {
    in.beginFrame();
    send(finger(SDL_FINGERDOWN, 5, 1, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 5, 2, 0.2f, 0.2f));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    // Puts the two finger-down events in the past, so the count of 2 below is one ending for each
    // finger.
    in.beginFrame();
    send(release);
    EXPECT_TRUE(in.pointerReleased()) << release.type;
    EXPECT_EQ(in.fingerEvents().size(), 2u) << release.type;
    EXPECT_FALSE(in.keyHeld(Key::D)) << release.type;
    // SDL's own late lifts find nothing left to lift.
    send(finger(SDL_FINGERUP, 5, 1, 0.1f, 0.1f));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_D));
    // Had the late lift been taken as a new ending, this would be 3.
    EXPECT_EQ(in.fingerEvents().size(), 2u) << release.type;
    // Ended touches are still listed in the frame that ended them; they leave the count when the
    // next one begins.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0) << release.type;
  }
  // Other window events release nothing.
  send(finger(SDL_FINGERDOWN, 5, 1, 0.1f, 0.1f));
  send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  send(windowEvent(SDL_WINDOWEVENT_RESIZED));
  EXPECT_TRUE(in.pointerHeld());
}

// A virtual pad through SDL's own event queue: the way a real one arrives, with no hardware.
TEST(TranslatorVirtualPad, APluggedPadIsOpenedReadAndReleasedOnRemoval) {
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0)
    GTEST_SKIP() << "no game-controller subsystem: " << SDL_GetError();
  Input in;
  SdlInputTranslator sdl(in);
  // Only hands events to the translator. There is no applyPosted() here, so what was posted shows
  // up in the beginFrame() that follows each pump.
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e);
  };
  setLogEcho(false);
  // Empties the recent lines so that the search for the connection message cannot match an earlier
  // test's entry.
  clearRecentLog();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test needs its own handle to move the virtual sticks. Opening it does not replace the
  // translator's own opening of the pad, which the log line proves.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  pump();
  in.beginFrame();
  EXPECT_TRUE(logContains("game pad connected")) << "the pad was not opened";

  // These calls only store the new values. SDL turns them into events when it next updates, which
  // polling in pump() does.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  pump();
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis(InputAxis::Vertical), 1.0f);
  EXPECT_TRUE(in.buttonPressed(InputButton::RightTrigger));
  EXPECT_TRUE(in.buttonPressed(InputButton::Jump));

  // The stick is never centred and the button never let go, so the zero axis and the release below
  // can come only from the removal.
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  in.beginFrame();
  EXPECT_EQ(in.axis(InputAxis::Vertical), 0.0f);
  EXPECT_TRUE(in.buttonReleased(InputButton::Jump));
  setLogEcho(true);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
