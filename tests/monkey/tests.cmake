# The monkey on the real game: random play that must meet no contained failure, crash or
# sanitizer report. A minute of each seed runs twice and must print the same summary both times.
foreach(seed 1 2)
  add_test(NAME monkey/minute-seed-${seed}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:doors52> -DSECONDS=60 -DSEED=${seed} -DRUNS=2
            -P ${CMAKE_CURRENT_SOURCE_DIR}/monkey/RunMonkey.cmake)
endforeach()
# Ten minutes of game time: the long run of the sanitizer build (a few seconds in Release).
add_test(NAME monkey/ten-minutes
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:doors52> -DSECONDS=600 -DSEED=3 -DRUNS=1
          -P ${CMAKE_CURRENT_SOURCE_DIR}/monkey/RunMonkey.cmake)
set_tests_properties(monkey/minute-seed-1 monkey/minute-seed-2 monkey/ten-minutes PROPERTIES ENVIRONMENT
  "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
