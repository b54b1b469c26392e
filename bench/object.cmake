doors_bench(object_bench object/FrameBench.cpp)
