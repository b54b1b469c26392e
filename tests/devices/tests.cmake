doors_test(devices_tests state/LevelRoom.cpp devices/ButtonRulesTest.cpp devices/KeypadTest.cpp)
