doors_test(log_tests platform/log/LogTest.cpp platform/log/FailuresTest.cpp)
