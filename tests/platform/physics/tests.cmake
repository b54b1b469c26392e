doors_test(physics_tests
  platform/physics/BodiesTest.cpp
  platform/physics/TriggersTest.cpp
  platform/physics/ControllerTest.cpp
  platform/physics/QueriesTest.cpp
  platform/physics/PhysicsSceneTest.cpp)
