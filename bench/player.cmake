doors_bench(player_bench player/PlayerBench.cpp)
target_include_directories(player_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(player_bench PRIVATE
  PLAYER_BENCH_SESSION="${CMAKE_CURRENT_SOURCE_DIR}/player/walk-minute.session")
