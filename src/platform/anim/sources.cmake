target_sources(platform PRIVATE
  anim/AnimationClip.cpp
  anim/AnimatorController.cpp
  anim/ClipPlayback.cpp
  anim/Animation.cpp
  anim/Animator.cpp
  anim/AnimationSystem.cpp
  anim/AnimationFormat.cpp
  anim/AnimationTypes.cpp)
