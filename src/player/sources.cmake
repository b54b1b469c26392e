target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstPersonController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PelmoraInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerDead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/r_CharacterConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/r_CharacterCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/r_CharacterMovement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicRigidBodyPush.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Simple.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Steps.cpp
)
