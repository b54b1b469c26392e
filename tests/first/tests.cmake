# A first file to read: an annotated walk through one object's life in the engine.
doors_test(first_tests first/ObjectLifeTest.cpp)
