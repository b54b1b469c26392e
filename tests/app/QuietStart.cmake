# Starts the game window on a machine whose sound device cannot open:
#   cmake -DGAME=... -DWORK=dir -P QuietStart.cmake   (ALSOFT_CONF names a config without a device)
# Quiet, the terminal shows the one audio line; --verbose shows what the libraries and the log's
# detail lines said, which proves the quiet run had something to hide.
file(REMOVE_RECURSE "${WORK}")
set(silent "audio: no output device, running silent")

execute_process(COMMAND "${GAME}" --frames 2 --data-dir "${WORK}/quiet"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}${err}" quiet)
if(NOT rc EQUAL 0 OR NOT quiet STREQUAL silent)
  message(FATAL_ERROR "quiet start: exit ${rc}, expected 0 and only \"${silent}\"; got:\n${quiet}")
endif()
file(READ "${WORK}/quiet/doors52.log" log)
if(NOT log MATCHES "rendering with")
  message(FATAL_ERROR "the log file lacks the detail lines the terminal did not show:\n${log}")
endif()

execute_process(COMMAND "${GAME}" --frames 2 --data-dir "${WORK}/verbose" --verbose
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(verbose "${out}${err}")
if(NOT rc EQUAL 0 OR NOT verbose MATCHES "ALSA lib|AL lib" OR NOT verbose MATCHES "rendering with"
   OR NOT verbose MATCHES "${silent}")
  message(FATAL_ERROR "verbose start: exit ${rc}, expected the libraries' lines and the detail lines; got:\n${verbose}")
endif()
