doors_test(store_tests platform/store/SettingsStoreTest.cpp platform/store/SettingsStoreFileTest.cpp
  platform/store/SettingsStoreCrashTest.cpp)
