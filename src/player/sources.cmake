target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstPersonController.cpp
)
