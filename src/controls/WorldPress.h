#pragma once

namespace platform {
class Engine;
}

/// The primary pointer went down this frame on the world behind the screen: over no control that
/// catches taps, or over a look area (a ButtonPointer), which fills the screen the controls leave
/// free. A press that a button, the stick, the jump or run button or an open panel took is no
/// world press, so a tap on a control never also presses what stands behind it.
bool worldPress(const platform::Engine& engine);
