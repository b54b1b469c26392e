target_sources(platform PRIVATE ads/AdClient.cpp ads/AdKey.cpp)
