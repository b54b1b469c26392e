doors_test(time_tests platform/time/FrameClockTest.cpp)
