doors_test(script_tests
  platform/script/ScriptParserTest.cpp
  platform/script/FieldTextTest.cpp
  platform/script/NumberTextTest.cpp
  platform/script/PageQueryTest.cpp
  platform/script/ScriptRunnerTest.cpp
  platform/script/ScriptHooksTest.cpp
  platform/script/SessionRecorderTest.cpp
  platform/script/MonkeyTest.cpp)
target_compile_definitions(script_tests PRIVATE SCRIPT_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets")
# Through a real window and GL context (offscreen driver); the tests close it with an SDL event.
doors_test(script_window_tests
  platform/script/AutomationWindowTest.cpp
  support/GlDriverLeaks.cpp)
target_compile_definitions(script_window_tests PRIVATE SCRIPT_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/scripts/assets")
target_link_libraries(script_window_tests PRIVATE SDL2::SDL2)
