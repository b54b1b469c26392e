doors_test(script_tests
  platform/script/ScriptParserTest.cpp
  platform/script/FieldTextTest.cpp
  platform/script/ScriptRunnerTest.cpp
  platform/script/ScriptHooksTest.cpp
  platform/script/SessionRecorderTest.cpp
  platform/script/AutomationWindowTest.cpp)
target_compile_definitions(script_tests PRIVATE SCRIPT_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets")
# The window tests close the window with an SDL event.
target_link_libraries(script_tests PRIVATE SDL2::SDL2)
