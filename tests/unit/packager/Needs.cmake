add_dependencies(${target} tavelin-packager)
target_link_libraries(${target} PRIVATE update_testing)
