doors_test(state_tests state/LevelRoom.cpp state/ProgressTest.cpp state/ResetTest.cpp state/WatchersTest.cpp)
