doors_test(physics_tests
  platform/physics/BodiesTest.cpp)
