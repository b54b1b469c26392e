doors_test(app_tests platform/app/FrameDriverTest.cpp)
