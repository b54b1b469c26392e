doors_test(app_tests platform/app/FrameDriverTest.cpp)
# The game in a real window and GL context (offscreen driver).
doors_test(app_window_tests
  platform/app/OffscreenWindowTest.cpp
  support/GlDriverLeaks.cpp)
