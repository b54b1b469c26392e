# cmake -DGAME=... -DSECONDS=S -DSEED=N -DRUNS=R -P RunMonkey.cmake
# Runs the monkey R times with one seed: each run must exit 0 (no contained failure, no crash, no
# sanitizer report), show that it played, and print the same summary as the first.
cmake_minimum_required(VERSION 3.25)

set(first)
foreach(run RANGE 1 ${RUNS})
  execute_process(COMMAND "${GAME}" --headless --monkey ${SECONDS} --seed ${SEED}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "monkey run ${run} (seed ${SEED}): exit ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
  if(NOT out MATCHES "contained failures: 0\n" OR NOT out MATCHES "scenes loaded: [^\n]*Place")
    message(FATAL_ERROR "monkey run ${run} (seed ${SEED}) did not play a level cleanly:\n${out}")
  endif()
  if(run EQUAL 1)
    set(first "${out}")
    message("${out}${err}")
  elseif(NOT out STREQUAL first)
    message(FATAL_ERROR "seed ${SEED} played differently the second time:\n--- first\n${first}\n--- now\n${out}")
  endif()
endforeach()
