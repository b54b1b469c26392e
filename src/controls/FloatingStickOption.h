#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Text;
class UiImage;
}  // namespace platform
class UIVirtualJoystick;

/// The settings' "Floating stick" switch: stored under its own key, it lets a press anywhere in
/// the stick's zone (the lower left of the screen) take the move stick, whose base then sits under
/// the thumb. Off, the zone lets presses through to the look area.
class FloatingStickOption : public platform::Component {
 public:
  platform::Ref<UIVirtualJoystick> _stick;
  /// The zone's picture: it catches presses only while the option is on.
  platform::Ref<platform::UiImage> _zone;
  platform::Ref<platform::Text> _label;

  /// Applies the stored choice.
  void start() override;
  /// Bound to the switch: flips, stores and applies the choice.
  void Toggle();

 private:
  void apply(bool on);
};

/// The floating stick's zone: hands its presses, drags and releases to the move stick.
class StickZone : public platform::Component {
 public:
  platform::Ref<UIVirtualJoystick> _stick;

  uint32_t pointerHandlers() const override {
    return platform::kPointerDown | platform::kPointerUp | platform::kDrag;
  }
  void onPointerDown(platform::PointerEvent& event) override;
  void onDrag(platform::PointerEvent& event) override;
  void onPointerUp(platform::PointerEvent& event) override;
};
