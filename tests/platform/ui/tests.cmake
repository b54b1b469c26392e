doors_test(ui_tests
  platform/ui/LayoutTest.cpp)
