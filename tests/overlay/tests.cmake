doors_test(overlay_tests state/LevelRoom.cpp overlay/OverlayTest.cpp overlay/TextFitTest.cpp overlay/CaptionsTest.cpp
  overlay/AdsTest.cpp)
