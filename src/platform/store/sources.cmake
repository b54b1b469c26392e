target_sources(platform PRIVATE store/SettingsStore.cpp store/SettingsFile.cpp)
