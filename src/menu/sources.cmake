target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Level.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuTypes.cpp
)
