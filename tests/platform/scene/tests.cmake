doors_test(scene_tests platform/scene/SceneFileTest.cpp platform/scene/ComponentListTest.cpp)
