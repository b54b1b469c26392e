doors_test(ui_tests
  platform/ui/GuiPassTest.cpp
  platform/ui/LayoutTest.cpp
  platform/ui/PointerRoutingTest.cpp
  platform/ui/TextLayoutTest.cpp
  platform/ui/WidgetsTest.cpp)
