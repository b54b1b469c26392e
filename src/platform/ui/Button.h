#pragma once

#include "platform/object/Component.h"
#include "platform/scene/BindableEvent.h"

namespace platform {

class Graphic;

/// A tappable control: tints its graphic while pressed or disabled and fires `onClick` when a
/// press is released over the same button.
class Button : public Component {
 public:
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  /// Fired with no argument on a click.
  BindableEvent onClick;

  bool interactable() const { return interactable_; }
  /// A button that is not interactable shows the disabled tint and ignores presses, but still
  /// catches them (they do not reach what lies beneath).
  void setInteractable(bool on);
  /// The graphic tinted; the Graphic on the button's own object when unset.
  Ref<Graphic> targetGraphic() const { return target_; }
  void setTargetGraphic(Ref<Graphic> graphic);
  /// True while a finger holds the button.
  bool pressed() const { return pressedPointers_ > 0; }

  uint32_t pointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void onPointerDown(PointerEvent& event) override;
  void onPointerUp(PointerEvent& event) override;
  void onPointerClick(PointerEvent& event) override;
  void onEnable() override { refreshTint(); }
  void onDisable() override;

  void SetInteractable(bool on) { setInteractable(on); }
  /// Clicks by code (a bound event or a script) as a finger would, if interactable.
  void Press();

 private:
  Graphic* tinted() const;
  void refreshTint();

  Ref<Graphic> target_;
  bool interactable_ = true;
  int pressedPointers_ = 0;
};

}  // namespace platform
