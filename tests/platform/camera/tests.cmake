doors_test(camera_tests platform/camera/CameraViewTest.cpp platform/camera/FrustumTest.cpp
           platform/camera/FollowRigTest.cpp)
