doors_test(command_line_tests app/CommandLineTest.cpp)
target_link_libraries(command_line_tests PRIVATE doors52_cli)

# The game binary itself, started as a player would start it.
add_test(NAME app/quiet-start
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:doors52> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app-work/quiet-start
          -P ${CMAKE_CURRENT_SOURCE_DIR}/app/QuietStart.cmake)
set_tests_properties(app/quiet-start PROPERTIES ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=alsa;ALSOFT_CONF=${CMAKE_CURRENT_SOURCE_DIR}/app/alsoft-no-device.conf")

add_test(NAME app/readme-example
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:doors52> -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app-work/readme-example -P ${CMAKE_CURRENT_SOURCE_DIR}/app/ReadmeExample.cmake)
set_tests_properties(app/readme-example PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null")

# On Xvfb without a window manager, where nobody else makes a window full screen.
add_test(NAME app/fullscreen
  COMMAND xvfb-run -a -s "-screen 0 1600x900x24" ${CMAKE_CURRENT_SOURCE_DIR}/app/fullscreen_test.sh
          $<TARGET_FILE:doors52> ${CMAKE_CURRENT_BINARY_DIR}/app-work/fullscreen)

# The death flash, the level banner and the controls card, seen in screenshots of the window.
add_test(NAME app/feedback
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/feedback_test.sh $<TARGET_FILE:doors52> ${PROJECT_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/app-work/feedback)

# The game killed at random moments of play. Release only: under the sanitizers each round would
# take many times as long, and the rounds test what the file holds, which the build type does
# not change.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT DOORS_SANITIZE)
  doors_test(progress_kill_tests state/LevelRoom.cpp app/ProgressKillTest.cpp)
  target_compile_definitions(progress_kill_tests PRIVATE DOORS_GAME="$<TARGET_FILE:doors52>")
  add_dependencies(progress_kill_tests doors52)
endif()
