# Script cases: one CTest case per .script file, run by RunScript.cmake with a fresh data folder.
add_executable(script_driver scripts/ScriptDriver.cpp)
target_link_libraries(script_driver PRIVATE game platform CLI11::CLI11)
target_include_directories(script_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(script_driver PRIVATE SCRIPT_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets")

# Every script file is a case, so a new walkthrough needs no edit here.
file(GLOB script_cases CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/scripts
     ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*/*.script)
# Level walkthroughs (tests/walkthroughs/NN.script): one case per level, entered from the menu.
file(GLOB walkthroughs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/scripts
     ${CMAKE_CURRENT_SOURCE_DIR}/walkthroughs/*.script)
foreach(case IN LISTS script_cases walkthroughs)
  string(REGEX REPLACE "\\.script$" "" name "${case}")
  string(REGEX REPLACE "^\\.\\./walkthroughs/" "walkthrough/" name "${name}")
  add_test(NAME script/${name}
    COMMAND ${CMAKE_COMMAND} -DDRIVER=$<TARGET_FILE:script_driver> -DGAME=$<TARGET_FILE:doors52>
            -DSCRIPT=${case} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/script-work/${name}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/RunScript.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
  set_tests_properties(script/${name} PROPERTIES ENVIRONMENT
    "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;DOORS_AD_KEY=${DOORS_TEST_AD_KEY}")
endforeach()

# The whole game from a new save, made of the walkthroughs: it must reach the end screen, and the committed
# script must be what the walkthroughs give now.
add_test(NAME script/playthrough
  COMMAND ${CMAKE_COMMAND} -DDRIVER=$<TARGET_FILE:script_driver> -DGAME=$<TARGET_FILE:doors52>
          -DSCRIPT=${PROJECT_SOURCE_DIR}/assets/demo/playthrough.script -DWORK=${CMAKE_CURRENT_BINARY_DIR}/script-work/playthrough
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/RunScript.cmake
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
set_tests_properties(script/playthrough PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME script/playthroughIsCurrent
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/demo/make_playthrough.py --check)

# The player benchmark's recorded minute must still play back as recorded: its closing checks name
# places in the room, so a room change that moves them needs the session recorded again.
add_test(NAME script/playerBenchSessionPlaysBack
  COMMAND $<TARGET_FILE:doors52> --headless --replay ${PROJECT_SOURCE_DIR}/bench/player/walk-minute.session
          --data-dir ${CMAKE_CURRENT_BINARY_DIR}/script-work/player-bench-session)
set_tests_properties(script/playerBenchSessionPlaysBack PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
