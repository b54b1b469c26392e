target_sources(platform PRIVATE
  camera/Camera.cpp
  camera/CameraRigSystem.cpp
  camera/CameraTypes.cpp
  camera/CameraView.cpp
  camera/FollowRig.cpp
  camera/Frustum.cpp
  camera/VirtualCamera.cpp)
