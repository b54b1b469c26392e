target_sources(platform PRIVATE app/Headless.cpp app/PlatformSetup.cpp app/Desktop.cpp app/AssetFolder.cpp)
