doors_test(devices_tests devices/SceneScriptsTest.cpp state/LevelRoom.cpp devices/ButtonRulesTest.cpp devices/KeypadTest.cpp)
