target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StateTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreReset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveFile.cpp
)
