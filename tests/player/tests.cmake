doors_test(player_tests state/LevelRoom.cpp player/LifecycleTest.cpp player/MovementTest.cpp
            player/TapsTest.cpp player/ZonesTest.cpp
            player/InputStateTest.cpp player/RigTest.cpp player/StepSoundsTest.cpp
            player/StepsTest.cpp)
