#pragma once

namespace platform {

class TypeRegistry;

/// Registers the screen UI's component types, fields and operations: Canvas, RectTransform,
/// Graphic, Image (the UiImage class), Text, Button, Slider and ActiveToggle.
void registerUiTypes(TypeRegistry& types);

}  // namespace platform
