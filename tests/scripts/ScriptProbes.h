#pragma once

// Small components whose state depends on input and time, for the console's tests: the script
// cases under tests/scripts run them through the script driver, the unit tests directly.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/script/ScriptVocabulary.h"
#include "platform/store/SettingsStore.h"

namespace script_probes {

using namespace platform;

/// Walks on the named axes, jumps on "Jump" under its own gravity, turns with "Mouse X" and
/// drifts by a random amount each physics step (so the seed matters to where it ends).
class Walker : public Component {
 public:
  float speed = 2.0f;
  float jumpSpeed = 4.0f;
  float gravity = -9.81f;
  float wobble = 0.0f;
  float turnRate = 90.0f;  ///< degrees per second at full "Mouse X"
  Vec3 velocity{0.0f};
  bool grounded = true;
  int jumps = 0;

  void fixedUpdate() override {
    const Input& in = *engine().system<Input>();
    float dt = engine().time().deltaTime();
    Vec3 move(in.axis(InputAxis::Horizontal), 0.0f, in.axis(InputAxis::Vertical));
    if (wobble > 0) move.x += engine().random().range(-wobble, wobble);
    if (grounded && in.buttonHeld(InputButton::Jump)) {
      velocity.y = jumpSpeed;
      grounded = false;
      ++jumps;
    }
    if (!grounded) velocity.y += gravity * dt;
    Vec3 p = transform().position() + (move * speed + Vec3(0, velocity.y, 0)) * dt;
    if (!grounded && p.y <= 0) {
      p.y = 0;
      velocity.y = 0;
      grounded = true;
    }
    transform().setPosition(p);
  }

  void update() override {
    float turn = engine().system<Input>()->axis(InputAxis::MouseX) * turnRate * engine().time().deltaTime();
    if (turn != 0) transform().rotate(Vec3(0, 1, 0), turn, Space::World);
  }
};

/// Counts what the pointer, the fingers, a key and the triggers did; moves to each press.
class PointerCounter : public Component {
 public:
  std::string key = "space";
  int presses = 0;
  int releases = 0;
  int fingerDowns = 0;
  int fingerUps = 0;
  int maxTouches = 0;
  int keyPresses = 0;
  int keyFrames = 0;  ///< frames the key was held
  Vec2 lastPress{0.0f};
  Vec2 lastRelease{0.0f};
  Vec2 lastFinger{0.0f};
  float lookX = 0.0f;
  bool leftTrigger = false;
  bool rightButton = false;

  void update() override {
    const Input& in = *engine().system<Input>();
    if (in.pointerPressed()) {
      ++presses;
      lastPress = in.pointerPosition();
      // The pad sits where it was last pressed, so a session's end state shows the taps.
      transform().setPosition(Vec3(lastPress, 0.0f));
    }
    if (in.pointerReleased()) {
      ++releases;
      lastRelease = in.pointerPosition();
    }
    for (const FingerEvent& e : in.fingerEvents()) {
      if (e.phase == TouchPhase::Began) ++fingerDowns;
      if (e.phase == TouchPhase::Ended) ++fingerUps;
      lastFinger = e.position;
    }
    maxTouches = std::max(maxTouches, in.touchCount());
    if (auto k = keyFromName(key)) {
      if (in.keyPressed(*k)) ++keyPresses;
      if (in.keyHeld(*k)) ++keyFrames;
    }
    lookX += in.axis(InputAxis::MouseX);
    leftTrigger = in.buttonHeld(InputButton::LeftTrigger);
    rightButton = in.mouseButtonHeld(MouseButton::Right);
  }
};

/// Switches its target off `delay` seconds after starting, through a delayed call.
class Blinker : public Component {
 public:
  float delay = 0.5f;
  ObjectRef target;
  bool blinked = false;
  void start() override { invoke("Blink", delay); }
  void Blink() {
    blinked = true;
    target->setActive(false);
  }
};

/// Writes "knock N" to the log each time its key goes down.
class Knocker : public Component {
 public:
  std::string key = "k";
  int knocks = 0;
  void update() override {
    auto k = keyFromName(key);
    if (k && engine().system<Input>()->keyPressed(*k)) platform::logLine("knock " + std::to_string(++knocks));
  }
};

/// Pushes its rigid body with the named axes and kicks it upward when "Jump" goes down.
class Pusher : public Component {
 public:
  float force = 4.0f;  ///< newtons at full deflection
  float kick = 3.0f;   ///< units per second
  void fixedUpdate() override {
    auto body = getComponent<Rigidbody>();
    if (!body) return;
    const Input& in = *engine().system<Input>();
    body->addForce(Vec3(in.axis(InputAxis::Horizontal), 0.0f, in.axis(InputAxis::Vertical)) * force);
    if (in.buttonPressed(InputButton::Jump)) body->addForce(Vec3(0, kick, 0), ForceMode::VelocityChange);
  }
};

/// A field of every kind scripts can write and compare, and a list they cannot.
class Holder : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0.0f;
  std::string label;
  Vec2 size{0.0f};
  Vec3 point{0.0f};
  Vec4 colour{1.0f};
  ObjectRef target;
  std::vector<int> numbers;
  /// Bound to buttons: counts their clicks.
  void Bump() { ++count; }
  /// "Level" in the settings when the object was created (-1: no store to read).
  int levelAtStart = -1;
  /// The store awake() reads; set by the test or the driver.
  static inline const SettingsStore* settings = nullptr;
  void awake() override {
    platform::logLine("Holder awake in " + engine().sceneName());
    if (!settings) return;
    levelAtStart = settings->getInt("Level");
    // Where the hub sits shows what the settings said at the start.
    transform().setPosition(Vec3(float(levelAtStart), 0.0f, 0.0f));
  }
};

inline void registerProbeTypes(TypeRegistry& types) {
  types.add<Walker>("Walker")
      .field("speed", &Walker::speed)
      .field("jumpSpeed", &Walker::jumpSpeed)
      .field("gravity", &Walker::gravity)
      .field("wobble", &Walker::wobble)
      .field("turnRate", &Walker::turnRate)
      .field("velocity", &Walker::velocity)
      .field("grounded", &Walker::grounded)
      .field("jumps", &Walker::jumps);
  types.add<PointerCounter>("PointerCounter")
      .field("key", &PointerCounter::key)
      .field("presses", &PointerCounter::presses)
      .field("releases", &PointerCounter::releases)
      .field("fingerDowns", &PointerCounter::fingerDowns)
      .field("fingerUps", &PointerCounter::fingerUps)
      .field("maxTouches", &PointerCounter::maxTouches)
      .field("keyPresses", &PointerCounter::keyPresses)
      .field("keyFrames", &PointerCounter::keyFrames)
      .field("lastPress", &PointerCounter::lastPress)
      .field("lastRelease", &PointerCounter::lastRelease)
      .field("lastFinger", &PointerCounter::lastFinger)
      .field("lookX", &PointerCounter::lookX)
      .field("leftTrigger", &PointerCounter::leftTrigger)
      .field("rightButton", &PointerCounter::rightButton);
  types.add<Blinker>("Blinker")
      .field("delay", &Blinker::delay)
      .field("target", &Blinker::target)
      .field("blinked", &Blinker::blinked)
      .op("Blink", &Blinker::Blink);
  types.add<Knocker>("Knocker").field("key", &Knocker::key).field("knocks", &Knocker::knocks);
  types.add<Holder>("Holder")
      .field("flag", &Holder::flag)
      .field("count", &Holder::count)
      .field("ratio", &Holder::ratio)
      .field("label", &Holder::label)
      .field("size", &Holder::size)
      .field("point", &Holder::point)
      .field("colour", &Holder::colour)
      .field("target", &Holder::target)
      .field("numbers", &Holder::numbers)
      .field("levelAtStart", &Holder::levelAtStart)
      .op("Bump", &Holder::Bump);
  types.add<Pusher>("Pusher").field("force", &Pusher::force).field("kick", &Pusher::kick);
}

/// The probe scenes' words for the console: only the player's tag, so the shorthands, the stick
/// and the look area are what a game without them gets.
inline ScriptVocabulary probeVocabulary() {
  ScriptVocabulary words;
  words.playerTag = "Player";
  return words;
}

}  // namespace script_probes
