target_sources(platform PRIVATE app/FrameDriver.cpp app/Headless.cpp app/PlatformSetup.cpp app/Desktop.cpp app/AssetFolder.cpp)
