#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/scene/BindableEvent.h"

namespace platform {
class UiImage;
}

/// One of the gravity gun's two on-screen buttons. Attract is a toggle (grey off, yellow on);
/// shoot releases the attract toggle and reports a click; the pad's left and right triggers
/// press them, at most every 0.2 s or so while held.
class UIVirtualButtonGravityGun : public platform::Component {
 public:
  /// Receives the attract toggle's state.
  platform::BindableEvent buttonStateOutputEvent;
  /// Receives a click.
  platform::BindableEvent buttonClickOutputEvent;
  bool Shoot = false;
  bool Attract = false;
  /// The attract toggle's state.
  bool _enable = false;
  /// The button's picture, coloured by state.
  platform::Ref<platform::UiImage> _btn;
  /// Repeat guard for the pad's triggers (s).
  float _time = 0;
  /// On the shoot button: the attract button it releases.
  platform::Ref<UIVirtualButtonGravityGun> _attract;

  /// Attract: toggles. Shoot: releases the attract button.
  void Gun();

  void update() override;
  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kPointerClick;
  }
  void onPointerDown(platform::PointerEvent&) override { Gun(); }
  void onPointerClick(platform::PointerEvent&) override { buttonClickOutputEvent.invoke(); }

 private:
  void setAttract(bool on);
};
