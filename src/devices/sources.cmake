target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DevicesTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonTrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonTriggerPresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keypad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightRepeater.cpp
)
