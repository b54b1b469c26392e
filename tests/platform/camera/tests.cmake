doors_test(camera_tests
  platform/camera/CameraComponentTest.cpp
  platform/camera/CameraViewTest.cpp
  platform/camera/FollowRigTest.cpp
  platform/camera/FrustumTest.cpp)
