#include "controls/UICanvasControllerInput.h"

#include "controls/UIVirtualJoystick.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "player/PelmoraInputs.h"
#include "player/PlayerController.h"
#include "state/Core.h"

using namespace platform;

namespace {

/// Level 19 gives every move and jump this much later (seconds).
constexpr float kLateSeconds = 1.0f;

bool frozen(const Core& core) { return core._currentLevel == 41 && core._count == 0; }
bool redLight(const Core& core) { return core._currentLevel == 26 && core._count == 0; }
// Delayed calls are never cancelled, so one given before the latest level setup must not reach
// the level that setup made.
bool stale(int setup) { return !Core::I || Core::I->_setups != setup; }

}  // namespace

void UICanvasControllerInput::VirtualMoveInput(Vec2 d) {
  Core& core = *Core::I;
  if (frozen(core)) {
    pelmoraInputs->move = Vec2(0.0f);
    return;
  }
  if (core._currentLevel == 19) startRoutine(MovePing(d, core._setups));
  else pelmoraInputs->move = d;
  // A zero vector is standing still, not moving: releasing the stick on red is safe.
  if (redLight(core) && glm::dot(d, d) >= 1e-10f) core._playerControl->Dead();
}

void UICanvasControllerInput::VirtualLookInput(Vec2 d) { pelmoraInputs->look = d; }

void UICanvasControllerInput::VirtualJumpInput(bool s) {
  Core& core = *Core::I;
  if (frozen(core)) return;
  if (core._currentLevel == 19) startRoutine(JumpPing(s, core._setups));
  else pelmoraInputs->JumpInput(s);
  if (redLight(core)) core._playerControl->Dead();
}

void UICanvasControllerInput::VirtualSprintInput(bool s) { pelmoraInputs->sprint = s; }

Routine UICanvasControllerInput::MovePing(Vec2 move, int setup) {
  co_await WaitSeconds{kLateSeconds};
  if (stale(setup)) co_return;
  pelmoraInputs->move = move;
}

Routine UICanvasControllerInput::JumpPing(bool jump, int setup) {
  co_await WaitSeconds{kLateSeconds};
  if (stale(setup)) co_return;
  pelmoraInputs->JumpInput(jump);
}

void UICanvasControllerInput::update() {
  if (!pelmoraInputs) return;
  if (sprintCheck) {
    VirtualMoveInput(Vec2(0.0f));
    sprintCheck = false;
  }
  const Input& input = *engine().system<Input>();
  Vec2 axes{input.axis(InputAxis::Horizontal), input.axis(InputAxis::Vertical)};
  // The keys and the pad are turned round as the on-screen stick is (level 9 sets its flags),
  // so that level's twist holds whatever one plays with.
  if (const UIVirtualJoystick* stick = Core::I->_joystick.get()) {
    if (stick->invertXOutputValue) axes.x = -axes.x;
    if (stick->invertYOutputValue) axes.y = -axes.y;
  }
  if (axes.x != 0.0f || axes.y != 0.0f) {
    VirtualMoveInput(axes);
    axesDeflected_ = true;
  } else if (axesDeflected_) {
    // Fed through the rules like any move: on level 19 the stop comes a second late too.
    VirtualMoveInput(Vec2(0.0f));
    axesDeflected_ = false;
  }
}
