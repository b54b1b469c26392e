doors_test(player_tests state/LevelRoom.cpp player/LifecycleTest.cpp player/MovementTest.cpp)
