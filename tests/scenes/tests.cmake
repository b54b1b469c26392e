# The registry dump the scene generator reads (scripts/scenes/make_scenes.py --types).
add_executable(scene_types_dump scenes/SceneTypesDump.cpp)
target_link_libraries(scene_types_dump PRIVATE game platform)

doors_test(scenes_tests scenes/SceneFilesTest.cpp scenes/RoutesTest.cpp)
