doors_test(controls_tests state/LevelRoom.cpp controls/LookTest.cpp controls/BridgeTest.cpp controls/TouchZoneTest.cpp controls/StickFamilyTest.cpp
  controls/GravityGunTest.cpp controls/CamerasTest.cpp
  controls/PlaygroundTest.cpp controls/FloatingStickTest.cpp)
