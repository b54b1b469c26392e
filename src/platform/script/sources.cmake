target_sources(platform PRIVATE
  script/FieldText.cpp
  script/InputText.cpp
  script/NumberText.cpp
  script/ScriptParser.cpp
  script/ScriptLineReader.cpp
  script/ScriptCommandParser.cpp
  script/ScriptExpressionParser.cpp
  script/ScriptChecks.cpp
  script/ScriptActivity.cpp
  script/ScriptCommands.cpp
  script/ScriptRunner.cpp
  script/ScriptFrames.cpp
  script/SessionRecorder.cpp
  script/PageQuery.cpp
  script/PlatformHooks.cpp
  script/Automation.cpp)
