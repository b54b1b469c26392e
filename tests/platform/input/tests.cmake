doors_test(input_tests
  platform/input/InputTest.cpp
  platform/input/PointerModelTest.cpp
  platform/input/EngineInputTest.cpp
  platform/input/SdlInputTranslatorTest.cpp)
# The translator tests build SDL events by hand.
target_link_libraries(input_tests PRIVATE SDL2::SDL2)
