target_sources(platform PRIVATE
  input/Key.cpp
  input/InputEvent.cpp
  input/PointerTracker.cpp
  input/Input.cpp
  input/SdlInputTranslator.cpp)
