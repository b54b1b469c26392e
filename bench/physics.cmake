doors_bench(physics_bench physics/PhysicsStepBench.cpp)
