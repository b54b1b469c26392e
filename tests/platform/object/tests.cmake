doors_test(object_tests
  platform/object/TransformTest.cpp
  platform/object/LifecycleTest.cpp
  platform/object/CopyTest.cpp)
