#pragma once

#include "platform/object/Component.h"
#include "platform/scene/BindableEvent.h"

namespace platform {

class RectTransform;
class TypeRegistry;
void registerUiTypes(TypeRegistry& types);

/// A horizontal slider from minValue (left) to maxValue (right). Pressing the track moves the
/// value to the finger; pressing the handle grabs it where it was touched; dragging follows.
/// The slider places its fill (anchors 0..value) and handle (anchored at the value) inside their
/// parents' rectangles, which are the track the finger is measured against.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to whole numbers.
  bool wholeNumbers = false;
  bool interactable = true;
  /// Optional; the parent of the handle (or else of the fill) is the track.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  /// Fired with the new value (a float) whenever the value changes, by a finger or by code.
  BindableEvent onValueChanged;

  /// Clamped to minValue..maxValue (and rounded with wholeNumbers).
  float value() const { return constrain(value_); }
  /// Sets the value; fires onValueChanged when the value differs from the one before.
  void setValue(float value);
  /// Sets the value without firing onValueChanged (what a scene file does).
  void setValueWithoutNotify(float value);
  /// The value as 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  uint32_t pointerHandlers() const override { return kPointerDown | kBeginDrag | kDrag; }
  void onPointerDown(PointerEvent& event) override;
  void onBeginDrag(PointerEvent& event) override { follow(event); }
  void onDrag(PointerEvent& event) override { follow(event); }
  void awake() override { value_ = constrain(value_); }
  void onEnable() override { updateVisuals(); }

  void SetValue(float value) { setValue(value); }

 private:
  // Scene files set the value before the range is known; it is clamped once awake.
  friend void registerUiTypes(TypeRegistry& types);

  float constrain(float v) const;
  RectTransform* track() const;
  void follow(const PointerEvent& event);
  void updateVisuals();

  float value_ = 0;
  /// Where on the handle the finger grabbed it, in canvas units from the handle's centre.
  float grabOffset_ = 0;
};

}  // namespace platform
