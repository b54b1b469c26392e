target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlsTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonPointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreelookCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotateCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sliderZoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloatingJoysticks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FpsCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Joystick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UICanvasControllerInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIVirtualButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIVirtualButtonGravityGun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIVirtualJoystick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIVirtualTouchZone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldPress.cpp
)
