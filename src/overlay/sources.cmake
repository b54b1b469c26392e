target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Captions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlsCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Feedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverlayTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shortcut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SwitchLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatchVideo.cpp
)
