doors_test(ui_tests
  platform/ui/GuiPassTest.cpp
  platform/ui/LabelCacheTest.cpp
  platform/ui/LayoutTest.cpp
  platform/ui/PointerRoutingTest.cpp
  platform/ui/TextLayoutTest.cpp
  platform/ui/WidgetsTest.cpp)

# Draws through a real GL context on SDL's offscreen driver.
doors_test(ui_render_tests platform/ui/UiRenderTest.cpp)
target_link_libraries(ui_render_tests PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
