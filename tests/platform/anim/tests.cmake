doors_test(anim_tests
  platform/anim/ClipPlayerTest.cpp
  platform/anim/AnimatorTest.cpp
  platform/anim/AnimationSectionTest.cpp)
