target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DevicesTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonTrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonTriggerPresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keypad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelPlace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightRepeater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneScriptTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Playsound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clickToRotate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gameControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/youSpinMeRiseRound_Sketchy.cpp
)
