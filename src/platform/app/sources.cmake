target_sources(platform PRIVATE app/Headless.cpp)
