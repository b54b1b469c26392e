target_sources(platform PRIVATE log/Log.cpp log/Failures.cpp)
