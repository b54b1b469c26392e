#include "devices/keypad.h"

#include "controls/WorldPress.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Ray.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/Core.h"
#include "state/SceneContract.h"

using namespace platform;

namespace {
constexpr const char* kClose = "Q";
constexpr const char* kClear = "C";
}  // namespace

void keypad::ValueEntered(std::string valueEntered) {
  if (valueEntered == kClose) {
    objectToEnable->setActive(false);
    keypadScreen = false;
    input.clear();
  } else if (valueEntered == kClear) {
    input.clear();
  } else {
    Core& core = *Core::I;
    core._sounds->PlayOneShot(core._btnPassword);
    input += valueEntered;
  }
  displayText->text = input;
}

void keypad::checkCode() {
  if (input == curPassword) {
    logLine("Correct Password!");
    Core& core = *Core::I;
    // Once open the door stays open: a second right code only closes the panel.
    if (!core._doorOpen) core.openDoor();
    ValueEntered(kClose);
    input.clear();
  } else if (input.size() >= kMaxEntry) {
    Core& core = *Core::I;
    core._sounds->PlayOneShot(core._error);
    input.clear();
    displayText->text.clear();
  }
}

void keypad::update() {
  // Once a frame: a right code is taken before a key of a later frame can spoil it.
  checkCode();
}

void keypad::onGui() {
  const GuiFacts facts = UiSystem::guiOf(engine());
  // A press on a screen control (a panel key, the stick) is not a press on the prop behind it.
  if (worldPress(engine())) {
    const Ray ray = Camera::main(engine())->screenPointToRay(facts.pointerPosition);
    std::optional<RaycastHit> hit = engine().system<PhysicsSystem>()->raycast(ray.origin, ray.direction, kReach);
    if (hit && hit->collider->object().tag == tags::kKeypad) keypadScreen = true;
  }
  if (facts.pointerUp && keypadScreen) {
    objectToEnable->setActive(true);
    keypadScreen = false;
  }
}
