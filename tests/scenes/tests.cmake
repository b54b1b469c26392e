# The registry dump the scene generator reads (scripts/scenes/make_scenes.py --types).
add_executable(scene_types_dump scenes/SceneTypesDump.cpp)
target_link_libraries(scene_types_dump PRIVATE game platform)

doors_test(scenes_tests scenes/SceneFilesTest.cpp scenes/RoutesTest.cpp)
# The shortcut search plays every level several times over: too slow under the sanitizers.
if(NOT DOORS_SANITIZE)
  doors_test(shortcut_tests scenes/ShortcutsTest.cpp)
endif()

# The committed scene files and registry snapshot are what the generator and the game make now.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME SceneGenerator.committedScenesAreCurrent
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/scenes/make_scenes.py --check)
add_test(NAME SceneGenerator.typesSnapshotIsCurrent
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/scenes/make_scenes.py
          --check-types $<TARGET_FILE:scene_types_dump>)
add_test(NAME SceneGenerator.refusesWhatTheRegistryDoesNotKnow
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scenes/scene_generator_test.py)
