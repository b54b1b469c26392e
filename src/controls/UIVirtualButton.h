#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/scene/BindableEvent.h"

namespace platform {
class UiImage;
}

/// An on-screen button (jump, sprint): true to its state output on press, false on release, and
/// its click output on a click.
class UIVirtualButton : public platform::Component {
 public:
  /// Receives true on press and false on release.
  platform::BindableEvent buttonStateOutputEvent;
  /// Receives a click (no argument).
  platform::BindableEvent buttonClickOutputEvent;
  /// The button's picture; JumpFalse dims it.
  platform::Ref<platform::UiImage> _btn;

  /// The state output with true, as a press.
  void JumpBtn();
  /// The state output with false, as a release.
  void JumpFalseInvoke();
  /// Dims the picture for good, then releases.
  void JumpFalse();

  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kPointerClick;
  }
  void onPointerDown(platform::PointerEvent& event) override;
  void onPointerUp(platform::PointerEvent& event) override;
  void onPointerClick(platform::PointerEvent& event) override;
};
