target_sources(platform PRIVATE
  time/FrameClock.cpp
  time/Scheduler.cpp)
