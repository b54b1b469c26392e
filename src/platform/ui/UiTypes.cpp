/*
 * Publishes the UI components to the type registry, tying each text name to a member, an accessor
 * pair or a method. Members that can be written directly are fields, values that need a setter or
 * a conversion are properties, and callable methods are operations. Text that names no known mode
 * or alignment is rejected with a FieldError.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/ActiveToggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

// The quoted names are what stored data refers to, so they are independent of the C++ names:
// renaming a member is harmless to that data, renaming a string is not. Graphic is registered
// ahead of Image and Text, which name it as their base.
void registerUiTypes(TypeRegistry& types) {
  types.add<Canvas>("Canvas")
      .property<std::string>(
          "renderMode", [](const Canvas& c) { return std::string(c.renderMode == CanvasMode::Camera ? "camera" : "overlay"); },
          [](Canvas& c, const std::string& mode) {
            // The match is exact, so "Camera" with a capital throws and leaves the mode as it was.
            // A new mode needs a branch here and in the getter above, which reports everything but
            // Camera as "overlay".
            if (mode == "overlay") c.renderMode = CanvasMode::Overlay;
            else if (mode == "camera") c.renderMode = CanvasMode::Camera;
            else throw FieldError("renderMode is \"overlay\" or \"camera\"");
          })
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortOrder", &Canvas::sortOrder)
      .property<Vec2>("referenceResolution", [](const Canvas& c) { return c.referenceResolution(); },
                      [](Canvas& c, Vec2 v) { c.setReferenceResolution(v); })
      .property<float>("matchWidthOrHeight", [](const Canvas& c) { return c.matchWidthOrHeight(); },
                       [](Canvas& c, float v) { c.setMatchWidthOrHeight(v); });

  // All five values go through the accessors, so a loaded value takes the same path as one set
  // from code.
  types.add<RectTransform>("RectTransform")
      .property<Vec2>("anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
                      [](RectTransform& r, Vec2 v) { r.setAnchorMin(v); })
      .property<Vec2>("anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
                      [](RectTransform& r, Vec2 v) { r.setAnchorMax(v); })
      .property<Vec2>("pivot", [](const RectTransform& r) { return r.pivot(); },
                      [](RectTransform& r, Vec2 v) { r.setPivot(v); })
      .property<Vec2>("anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
                      [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); })
      .property<Vec2>("sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
                      [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); });

  // The hit test in UiSystem.cpp reads catchesTaps: an element with it off lets a tap through to
  // what lies beneath.
  types.add<Graphic>("Graphic").field("color", &Graphic::color).field("catchesTaps", &Graphic::catchesTaps);
  // Registered as "Image" although the class is UiImage. Colour and catchesTaps come through the
  // Graphic base and are not repeated.
  types.add<UiImage>("Image")
      .base<Graphic>()
      .field("cornerRadius", &UiImage::cornerRadius)
      .field("outlineWidth", &UiImage::outlineWidth);
  types.add<Text>("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .property<std::string>(
          "alignment", [](const Text& t) { return std::string(alignmentName(t.alignment)); },
          [](Text& t, const std::string& name) {
            // The helper writes the alignment itself and returns false for an unknown name. The
            // names in the message are typed by hand, so extend them when an alignment is added.
            if (!alignmentFromName(name, t.alignment))
              throw FieldError("alignment is one of topLeft, top, topRight, left, center, right, bottomLeft, "
                               "bottom, bottomRight");
          })
      .field("wrap", &Text::wrap)
      .op("SetText", &Text::SetText);

  // The interactable flag and the target graphic are set through methods, while the tints and
  // onClick are written straight to the members, with no Button code run on the change.
  types.add<Button>("Button")
      .property<bool>("interactable", [](const Button& b) { return b.interactable(); },
                      [](Button& b, bool on) { b.setInteractable(on); })
      .property<Ref<Graphic>>("targetGraphic", [](const Button& b) { return b.targetGraphic(); },
                              [](Button& b, Ref<Graphic> g) { b.setTargetGraphic(g); })
      .field("normalTint", &Button::normalTint)
      .field("pressedTint", &Button::pressedTint)
      .field("disabledTint", &Button::disabledTint)
      .field("onClick", &Button::onClick)
      .op("SetInteractable", &Button::SetInteractable)
      .op("Press", &Button::Press);

  // The "value" property and the SetValue operation are separate paths. The property writes value_
  // as given, so a 50 read before maxValue is stored as 50, whatever the range is at that moment;
  // the operation calls the slider's own method. Unlike on Button, interactable is a plain member
  // here.
  types.add<Slider>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      // Read like any field; set raw, because the range may come later in the file.
      .property<float>("value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.value_ = v; })
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::SetValue);

  // The operations are passed as bare member pointers, so adding an overload with one of these
  // names can make the reference here ambiguous.
  types.add<ActiveToggle>("ActiveToggle")
      .field("targets", &ActiveToggle::targets)
      .op("SetActive", &ActiveToggle::SetActive)
      .op("Toggle", &ActiveToggle::Toggle)
      .op("Show", &ActiveToggle::Show)
      .op("Hide", &ActiveToggle::Hide);
}

}  // namespace platform
