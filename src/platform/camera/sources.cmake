target_sources(platform PRIVATE camera/CameraView.cpp camera/Frustum.cpp camera/FollowRig.cpp)
