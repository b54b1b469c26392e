doors_bench(state_bench state/LevelBench.cpp ../tests/state/LevelRoom.cpp)
target_include_directories(state_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
doors_bench(place_bench state/PlaceBench.cpp ../tests/state/LevelRoom.cpp)
target_include_directories(place_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
