target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlsTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonPointer.h
  ${CMAKE_CURRENT_LIST_DIR}/FpsCamera.h
  ${CMAKE_CURRENT_LIST_DIR}/UICanvasControllerInput.h
  ${CMAKE_CURRENT_LIST_DIR}/UIVirtualJoystick.h
)
