doors_test(script_tests
  platform/script/ScriptParserTest.cpp
  platform/script/FieldTextTest.cpp
  platform/script/ScriptRunnerTest.cpp
  platform/script/ScriptHooksTest.cpp
  platform/script/SessionRecorderTest.cpp)
target_compile_definitions(script_tests PRIVATE SCRIPT_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets")
