doors_bench(physics_bench
  physics/BenchMain.cpp
  physics/PhysicsStepBench.cpp
  physics/PhysicsSystemBench.cpp)
