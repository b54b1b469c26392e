doors_test(menu_tests state/LevelRoom.cpp menu/MenuTest.cpp)
