target_sources(platform PRIVATE
  ui/ActiveToggle.cpp
  ui/Button.cpp
  ui/Canvas.cpp
  ui/Font.cpp
  ui/LabelCache.cpp
  ui/PointerRouter.cpp
  ui/RectTransform.cpp
  ui/Slider.cpp
  ui/Text.cpp
  ui/TextLayout.cpp
  ui/UiRenderer.cpp
  ui/UiSystem.cpp
  ui/UiTypes.cpp)
