target_sources(platform PRIVATE json/JsonReader.cpp)
