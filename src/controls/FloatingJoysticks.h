#pragma once

#include "controls/Joystick.h"

/// A stick that stays where the scene puts it.
class FixedJoystick : public Joystick {};

/// A stick whose base appears where the finger lands and hides again when it lifts.
class FloatingJoystick2 : public Joystick {
 public:
  void start() override;
  void onPointerDown(platform::PointerEvent& event) override;
  void onPointerUp(platform::PointerEvent& event) override;
};

/// The level's floating stick: as FloatingJoystick2, and the level's stick picture
/// (`_joystickImage` of Core) is hidden while the finger is down.
class FloatingJoystick : public FloatingJoystick2 {
 public:
  void onPointerDown(platform::PointerEvent& event) override;
  void onPointerUp(platform::PointerEvent& event) override;
};
